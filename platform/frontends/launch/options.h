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
#include "machine/machine.h"
#include "pc/launch.h"

namespace pc {

struct HostOptions {
    bool help = false;
    bool headless = false;
    bool window = false;              // a window or nothing (exit 2 when none opens)
    bool fast = false;                // the window does not pace the clock to the wall clock
    bool exit_at_end = false;         // the window closes when the program ends
    bool quiet = false;
    std::string out_dir;              // default out/<program>
    std::vector<std::uint16_t> keys;  // scripted keys, delivered one per wait
    std::string trace_file;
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

}  // namespace pc
