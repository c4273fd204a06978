// headless.h - runs a program with no person watching: every screen to files.
//
// A snapshot is taken whenever the program waits for a key with the keyboard
// buffer empty ("key"), whenever a mode set is about to clear a screen that
// changed since the last snapshot ("mode"), and when the program ends
// ("exit"). After each key snapshot the next scripted key is pressed, or
// Enter once the list is used up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/capture/capture.h"
#include "frontends/capture/console_echo.h"
#include "machine/frontend.h"

namespace pc {

class HeadlessFrontend : public Frontend {
public:
    struct Settings {
        std::vector<std::uint16_t> keys;
        bool quiet = false;
        bool echo_text = true;  // console text in text modes also to the host's stdout
                                // (as console_echo.h turns it into host lines)
    };

    HeadlessFrontend(CaptureDirectory& capture, Settings settings);

    // Takes the screen the machine starts with as the one last seen.
    void begin(const Machine& machine) { remember_screen(machine); }

    void key_wanted(Machine& machine) override;
    void before_mode_set(Machine& machine) override;
    void console_output(Machine& machine, std::uint8_t byte) override;
    void program_ended(Machine& machine) override;

private:
    void take_snapshot(Machine& machine, const char* reason);
    bool screen_changed(const Machine& machine) const;
    void remember_screen(const Machine& machine);

    CaptureDirectory& capture_;
    Settings settings_;
    std::size_t next_key_ = 0;
    ConsoleEcho echo_{stdout};
    std::vector<std::uint8_t> last_screen_;
};

}  // namespace pc
