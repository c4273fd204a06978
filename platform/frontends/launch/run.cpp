/*
 * Runs a program's entry on a machine and reduces the ways it can finish to one RunOutcome, which
 * describe then puts into words. A return, an exit and a ProgramStopped all go on to tell the
 * frontend that the program ended. A std::exception skips whatever was left and is recorded as a
 * failure.
 */
#include "frontends/launch/run.h"

#include <csignal>
#include <cstdio>
#include <exception>

#include "frontends/launch/program_exit.h"
#include "machine/machine.h"

namespace pc {

namespace {

// A process ended by a signal is by shell convention given the status 128 plus the signal's
// number, so SIGINT, number 2, arrives as 130.
RunEnd end_of_stop(int exit_status) {
    if (exit_status == 128 + SIGINT) return RunEnd::interrupted;
    if (exit_status == 128 + SIGTERM) return RunEnd::terminated;
    if (exit_status == 128 + SIGHUP) return RunEnd::hung_up;
    return RunEnd::stopped;
}

}  // namespace

RunOutcome run_program(Machine& machine, Frontend& frontend, ProgramEntry entry) {
    RunOutcome outcome;
    try {
        MachineScope scope(machine);
        try {
            if (const std::optional<int> exited = run_until_exit(entry)) {
                outcome.status = *exited;
                outcome.end = RunEnd::exited;
            }
        } catch (const ProgramStopped& stopped) {
            outcome.status = stopped.exit_status;
            outcome.end = end_of_stop(stopped.exit_status);
        }
        // Read before program_ended, so that any virtual time passing in that call is not counted.
        outcome.seconds = machine.clock.seconds();  // when the program returned or stopped
        frontend.program_ended(machine);
    } catch (const std::exception& failure) {
        // Also catches what program_ended throws, and then replaces an end and status already
        // stored.
        outcome.end = RunEnd::failed;
        outcome.status = 1;
        outcome.failure = failure.what();
        outcome.seconds = machine.clock.seconds();
    }
    return outcome;
}

std::string describe(const RunOutcome& outcome) {
    auto at_time = [&](const char* words) {
        char text[96];
        std::snprintf(text, sizeof text, "%s at %.3f s of virtual time", words, outcome.seconds);
        return std::string(text);
    };
    switch (outcome.end) {
        case RunEnd::to_the_end: return "to the end";
        case RunEnd::exited: return "to its exit with status " + std::to_string(outcome.status);
        case RunEnd::interrupted: return at_time("stopped by SIGINT");
        case RunEnd::terminated: return at_time("stopped by SIGTERM");
        case RunEnd::hung_up: return at_time("stopped by SIGHUP");
        case RunEnd::stopped: return at_time("stopped early");
        case RunEnd::display_lost: return "stopped: the display went away";
        case RunEnd::window_destroyed: return "stopped: another program destroyed the window";
        // The failure text is appended outside the fixed buffer of at_time, so its length does not
        // matter.
        case RunEnd::failed: return at_time("stopped") + ": " + outcome.failure;
    }
    return "stopped early";
}

}  // namespace pc
