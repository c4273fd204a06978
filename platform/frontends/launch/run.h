// run.h - one run of a program on a machine, and how it ended.
//
// Every launch (the host's, the web page's) parses its options, builds the
// machine and its frontend, and then hands the program to run_program(): the
// program runs once inside a MachineScope, the frontend is told it ended, and
// the outcome says how, as a value the launcher turns into its messages and
// the capture's index into words.
//
//   const RunOutcome outcome = run_program(machine, frontend, entry);
//   std::puts(describe(outcome).c_str());  // "to the end", "stopped by SIGINT at 1.234 s of virtual time"
#pragma once

#include <cstdint>
#include <string>

#include "machine/frontend.h"
#include "pc/launch.h"

namespace pc {

class Machine;

enum class RunEnd : std::uint8_t {
    to_the_end,        // the program returned
    exited,            // the program ended itself with a status: exit(), int 21h AH=4Ch
    interrupted,       // SIGINT stopped it
    terminated,        // SIGTERM stopped it
    hung_up,           // SIGHUP stopped it (the terminal went away)
    stopped,           // the frontend stopped it (the window closed, the page asked)
    display_lost,      // the window's display went away
    window_destroyed,  // another program destroyed the window
    failed,            // a file of the run could not be written
};

struct RunOutcome {
    RunEnd end = RunEnd::to_the_end;
    int status = 0;        // the process exit status
    double seconds = 0.0;  // virtual time when the run ended
    std::string failure;   // what failed (RunEnd::failed)

    bool stopped_by_signal() const {
        return end == RunEnd::interrupted || end == RunEnd::terminated || end == RunEnd::hung_up;
    }
};

// Runs `entry` once on `machine`, whose frontend is `frontend`, then tells
// the frontend the program ended. A program's exit() or int 21h AH=4Ch ends
// it with the program's status (program_exit.h); a ProgramStopped with its
// status; an exception from the frontend (a file it could not write) ends it
// as failed, status 1.
RunOutcome run_program(Machine& machine, Frontend& frontend, ProgramEntry entry);

// How the run ended, in words for people: "to the end", "to its exit with
// status 3", "stopped early at 0.800 s of virtual time", "stopped by SIGTERM
// at 2.500 s of virtual time", "stopped at 1.200 s of virtual time: <failure>".
std::string describe(const RunOutcome& outcome);

}  // namespace pc
