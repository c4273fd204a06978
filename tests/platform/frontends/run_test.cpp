// One run of a program: how it ended, the exit status, and the words the
// index and the messages use.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frontends/launch/run.h"
#include "machine/machine.h"

namespace {

// Stands in for a real frontend and counts how often it is told of the end. The count goes up
// before the throw, so an end that fails is counted too. A program that waits for a key gets
// 0x1C0D at once.
struct EndingFrontend : pc::Frontend {
    bool fail_at_end = false;
    int endings = 0;
    void key_wanted(pc::Machine& machine) override { machine.keyboard.push(0x1C0D); }
    void program_ended(pc::Machine&) override {
        ++endings;
        if (fail_at_end) throw std::runtime_error("cannot write out/x/index.html: No space left on device");
    }
};

// The division gives 238636 counts, which take the 0.850 s of virtual time that the last test
// expects in its message.
void returns() { pc::countdown(4772727 / 20); }  // takes virtual time, then back to DOS
void interrupted() {
    pc::countdown(4772727 / 20);
    throw pc::ProgramStopped{130};
}
// This entry and the ones after it throw before any virtual time passes, hence the 0.000 s in
// their expected words.
void terminated() { throw pc::ProgramStopped{143}; }
void hung_up() { throw pc::ProgramStopped{129}; }
void closed() { throw pc::ProgramStopped{0}; }
void display_gone() { throw pc::ProgramStopped{1}; }
void snapshot_failed() { throw std::runtime_error("cannot write out/x/001-key.png: Permission denied"); }

TEST(RunProgram, EachEndIsAnOutcomeWithItsStatusAndWords) {
    struct Case {
        pc::ProgramEntry entry;
        pc::RunEnd end;
        int status;
        // A ProgramStopped still leads to one call of program_ended, whatever its status. Any
        // other exception from the program, as in snapshot_failed, ends the run without that call.
        int endings;  // the frontend told the program ended
        // Only the beginning of the description. The interrupted case stops at "0." because its
        // countdown has taken time, and the exact figure is left to the next test.
        const char* words;
    };
    const Case cases[] = {
        {returns, pc::RunEnd::to_the_end, 0, 1, "to the end"},
        {interrupted, pc::RunEnd::interrupted, 130, 1, "stopped by SIGINT at 0."},
        {terminated, pc::RunEnd::terminated, 143, 1, "stopped by SIGTERM at 0.000 s of virtual time"},
        {hung_up, pc::RunEnd::hung_up, 129, 1, "stopped by SIGHUP at 0.000 s of virtual time"},
        {closed, pc::RunEnd::stopped, 0, 1, "stopped early at 0.000 s of virtual time"},
        {display_gone, pc::RunEnd::stopped, 1, 1, "stopped early at 0.000 s of virtual time"},
        {snapshot_failed, pc::RunEnd::failed, 1, 0,
         "stopped at 0.000 s of virtual time: cannot write out/x/001-key.png: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        pc::Machine machine{pc::MachineConfig{}};
        EndingFrontend frontend;
        machine.set_frontend(&frontend);
        const pc::RunOutcome outcome = pc::run_program(machine, frontend, c.entry);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(frontend.endings, c.endings);
        EXPECT_EQ(pc::describe(outcome).rfind(c.words, 0), 0u) << pc::describe(outcome);
        // The signal statuses are 128 plus the signal's number: 1 for SIGHUP, 2 for SIGINT and 15
        // for SIGTERM. Statuses 0 and 1 also occur in early stops, but those count as no signal.
        EXPECT_EQ(outcome.stopped_by_signal(), c.status == 129 || c.status == 130 || c.status == 143);
        EXPECT_DOUBLE_EQ(outcome.seconds, machine.clock.seconds());
    }
}

TEST(RunProgram, SignalStopSaysWhenInVirtualTime) {
    pc::Machine machine{pc::MachineConfig{}};
    EndingFrontend frontend;
    machine.set_frontend(&frontend);
    const pc::RunOutcome outcome = pc::run_program(machine, frontend, interrupted);
    // The expected text is built from outcome.seconds itself, so it would match even if the time
    // were wrongly zero. This check makes sure the countdown's time was recorded.
    EXPECT_GT(outcome.seconds, 0.1);
    char expected[80];
    std::snprintf(expected, sizeof expected, "stopped by SIGINT at %.3f s of virtual time", outcome.seconds);
    EXPECT_EQ(pc::describe(outcome), expected);
}

TEST(RunProgram, FrontendThatCannotFinishFailsTheRun) {
    pc::Machine machine{pc::MachineConfig{}};
    EndingFrontend frontend;
    frontend.fail_at_end = true;
    machine.set_frontend(&frontend);
    // The program itself returns normally and the exception comes from program_ended afterwards.
    // The run must still turn into a failure with status 1, and its message keeps the virtual time
    // reached.
    const pc::RunOutcome outcome = pc::run_program(machine, frontend, returns);
    EXPECT_EQ(outcome.end, pc::RunEnd::failed);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(pc::describe(outcome),
              "stopped at 0.850 s of virtual time: cannot write out/x/index.html: No space left on device");
}

}  // namespace
