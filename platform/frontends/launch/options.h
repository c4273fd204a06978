// options.h - the host options every program executable takes.
//
// The programs themselves ignore their arguments, as on DOS; these options
// configure the virtual PC and the frontend before the program starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/monitor.h"
#include "frontends/capture/capture_index.h"
#include "frontends/keys/key_names.h"
#include "machine/machine.h"
#include "pc/launch.h"

namespace pc {

// Headless, a program polling an empty keyboard gets the next key after
// polling this long (a second of virtual time).
inline constexpr std::uint64_t default_poll_wait_cycles = static_cast<std::uint64_t>(cpu_hz);

struct HostOptions {
    bool help = false;
    bool headless = false;
    bool window = false;              // a window or nothing (exit 2 when none opens)
    bool fast = false;                // the window does not pace the clock to the wall clock
    bool exit_at_end = false;         // the window closes when the program ends
    bool quiet = false;
    std::string out_dir;              // default out/<program>
    std::vector<ScriptedKey> keys;    // scripted keys, delivered one per wait (or at their times)
    std::uint64_t poll_wait_cycles = default_poll_wait_cycles;  // headless: how long a poll waits for a key
    std::optional<Moment> clock;      // where the calendar starts; unset: the frontend's default
    std::string trace_file;
    std::size_t max_snapshots = default_max_snapshots;  // headless: screens saved at most
    Monitor monitor = Monitor::rgb;   // what the screen is shown on (the RGBI files are written anyway)
    bool crt = false;                 // the window draws scan lines and a glow
    std::string video_file;           // the whole run recorded as a video (video_file.h)
    PrinterKind printer = PrinterKind::none;
    MachineConfig machine;
};

// Parses argv. On a bad option or value returns nothing and sets `error` to
// one line saying what is wrong.
std::optional<HostOptions> parse_options(int argc, const char* const* argv, const ProgramInfo& program,
                                         std::string& error);

std::string usage_text(const ProgramInfo& program);

// The host's local time now, as a moment of the virtual PC's calendar (its
// year held to those DOS knows).
Moment host_now();

// The moment a run's calendar starts: --clock, or else now in a window or a
// web page, the fixed default_start_moment headless.
Moment start_moment(const HostOptions& options, bool shown_to_a_person);

}  // namespace pc
