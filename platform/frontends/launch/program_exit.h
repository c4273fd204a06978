// program_exit.h - a program that calls exit() ends its run, not the process.
//
// A program may end when it likes, as on DOS: by int 21h AH=4Ch (DOS throws
// ProgramExited) or by the C library's exit(). The executables that link the
// virtual PC link with `--wrap=exit`, so that exit() called while a program
// runs returns to the launcher instead, which finishes the run as for any
// other end and then exits with the status. Called anywhere else, exit() is
// the C library's.
//
//   const std::optional<int> status = run_until_exit(entry);  // nothing: it returned
#pragma once

#include <optional>

#include "pc/launch.h"

namespace pc {

// Runs `entry` on this thread. Returns the status the program gave when it
// ended by exit() or int 21h AH=4Ch, nothing when it returned. Exceptions
// other than ProgramExited pass through.
std::optional<int> run_until_exit(ProgramEntry entry);

}  // namespace pc
