// launch.h - how a program's start file hands the program to its platform.
//
// Each program has one start file (talvane_add_program makes it) that
// includes only this header: it describes the program and passes its entry
// point to launch(). The platform the file is linked with decides what launching
// means (the virtual PC parses the host options, builds the machine and the
// frontend and runs the program once), so the same file serves every platform.
//
//   int main(int argc, char** argv) { return pc::launch(argc, argv, info, cgademo_main); }
#pragma once

#include <cstdint>

namespace pc {

// The display adapter a program is written for.
enum class VideoKind : std::uint8_t { cga, tandy };

// The printer attached to the first parallel port by default.
enum class PrinterKind : std::uint8_t { none, ibm, daisy };

using ProgramEntry = void (*)();

struct ProgramInfo {
    const char* name;     // "cgademo"
    const char* summary;  // one line for --help
    VideoKind video;      // the adapter it runs on by default
    PrinterKind printer;  // the printer attached by default
};

// Runs the program once; returns the process exit status. On the virtual PC:
// 0 after a run, 2 for bad options or an unusable output path (nothing run),
// 1 when a file of the capture, the trace or standard output could not be
// written, 130 or 143 when SIGINT or SIGTERM stopped the run (the capture is
// finished as far as it got).
int launch(int argc, char** argv, const ProgramInfo& program, ProgramEntry entry);

}  // namespace pc
