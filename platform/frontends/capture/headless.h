// headless.h - runs a program with no person watching: every screen to files.
//
// A snapshot is taken whenever the program waits for a key with the keyboard
// buffer empty ("key"), whenever a mode set is about to clear a screen that
// changed since the last snapshot and shows something the mode set before
// did not leave ("mode"),
// and when the program ends ("exit"). After each key snapshot the next
// scripted key is pressed, or Enter once the list is used up; a key with a
// time of its own is pressed when the virtual clock reaches it (a wait for
// it lasts until then). A program that polls the keyboard and finds it empty
// gets a timed key at its time and any other once it has polled for the
// poll wait; the screen it shows then is a key snapshot too. The capture
// leaves out repeats and keeps to its limit (capture.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "frontends/capture/capture.h"
#include "frontends/capture/console_echo.h"
#include "frontends/keys/key_names.h"
#include "machine/frontend.h"
#include "tables/clock.h"

namespace pc {

class HeadlessFrontend : public Frontend {
public:
    struct Settings {
        std::vector<ScriptedKey> keys;
        std::uint64_t poll_wait_cycles = static_cast<std::uint64_t>(cpu_hz);
        bool quiet = false;
        bool echo_text = true;  // console text in text modes also to the host's stdout
                                // (as console_echo.h turns it into host lines)
    };

    HeadlessFrontend(CaptureDirectory& capture, Settings settings);

    // Takes the screen the machine starts with as the one last seen.
    void begin(const Machine& machine) { remember_screen(machine); }

    void key_wanted(Machine& machine) override;
    void key_polled(Machine& machine) override;
    void before_mode_set(Machine& machine) override;
    void after_mode_set(Machine& machine) override;
    void console_output(Machine& machine, std::uint8_t byte) override;
    void program_ended(Machine& machine) override;

    // The first failure echoing to standard output (an errno), 0 if none.
    int echo_error() const { return echo_.error(); }

private:
    void take_snapshot(Machine& machine, const char* reason);
    bool screen_changed(const Machine& machine) const;
    void remember_screen(const Machine& machine);

    CaptureDirectory& capture_;
    Settings settings_;
    std::size_t next_key_ = 0;
    std::optional<std::uint64_t> polling_since_;  // the cycle of the first empty poll since the last key
    ConsoleEcho echo_{stdout};
    std::vector<std::uint8_t> last_screen_;
    std::vector<std::uint8_t> picture_after_mode_set_;  // what the last mode set left on show
    bool told_limit_ = false;
};

}  // namespace pc
