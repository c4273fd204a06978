// launcher.h - from the host's command line to a program running on the virtual PC.
//
// Each program executable's main() hands its description and its DOS entry
// point to launch(), which parses the host options, builds the machine and
// the frontend, runs the program once and writes what the frontend captured.
//
//   int main(int argc, char** argv) { return pc::launch(argc, argv, info, cgademo_main); }
#pragma once

#include "frontends/options.h"

namespace pc {

using ProgramEntry = void (*)();

// Returns the process exit status: 0 after a run, 2 for bad options or an
// unusable output path (nothing run), 1 when a file of the capture, the trace
// or standard output could not be written, 130 or 143 when SIGINT or SIGTERM
// stopped the run (the capture is finished as far as it got).
int launch(int argc, char** argv, const ProgramInfo& program, ProgramEntry entry);

}  // namespace pc
