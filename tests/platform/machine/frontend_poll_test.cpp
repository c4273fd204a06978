// The machine tells its frontend time_passed while the program works between
// busy waits, so that a window can draw and pace as the drawing happens.
#include <gtest/gtest.h>

#include <vector>

#include "machine/cycle_costs.h"
#include "machine/machine.h"

namespace {

class ClockWatcher : public pc::Frontend {
public:
    std::vector<std::uint64_t> calls;  // clock at each time_passed
    void key_wanted(pc::Machine& machine) override { machine.keyboard.push(0x1C0D); }
    void time_passed(pc::Machine& machine) override { calls.push_back(machine.clock.cycles()); }
};

class FrontendPoll : public ::testing::Test {
protected:
    FrontendPoll() : machine(pc::MachineConfig{}), scope(machine) { machine.set_frontend(&watcher); }

    // A program busy drawing: video memory writes and a few port writes.
    void draw(int bytes) {
        for (int i = 0; i < bytes; ++i) {
            pc::poke(0xB800, static_cast<std::uint16_t>(i & 0x3FFF), 0x55);
            if (i % 100 == 0) pc::outp(0x3D9, 0x20);
        }
    }

    pc::Machine machine;
    pc::MachineScope scope;
    ClockWatcher watcher;
};

TEST_F(FrontendPoll, NoIntervalMeansOnlyBusyWaitsTellTheFrontend) {
    draw(10000);
    EXPECT_TRUE(watcher.calls.empty());
    pc::countdown(100);
    ASSERT_EQ(watcher.calls.size(), 1u);
    EXPECT_EQ(watcher.calls[0], machine.clock.cycles());
}

TEST_F(FrontendPoll, DrawingTellsTheFrontendOncePerInterval) {
    constexpr std::uint64_t interval = 20000;
    machine.set_poll_interval(interval);
    const std::uint64_t start = machine.clock.cycles();
    draw(10000);
    const std::uint64_t spent = machine.clock.cycles() - start;
    ASSERT_GE(watcher.calls.size(), spent / interval - 1);
    EXPECT_LE(watcher.calls.size(), spent / interval);
    // Each call comes as soon as the interval has run out, never much later.
    std::uint64_t previous = start;
    for (const std::uint64_t at : watcher.calls) {
        EXPECT_GE(at - previous, interval);
        EXPECT_LT(at - previous, interval + pc::cost::video_memory_access + pc::cost::port_access);
        previous = at;
    }
}

TEST_F(FrontendPoll, ABusyWaitRestartsTheInterval) {
    machine.set_poll_interval(20000);
    draw(300);        // 12000-odd cycles: not yet due
    pc::countdown(1);  // tells the frontend and starts a new interval
    draw(300);
    EXPECT_EQ(watcher.calls.size(), 1u);
    machine.set_poll_interval(0);
    draw(10000);
    EXPECT_EQ(watcher.calls.size(), 1u);
}

}  // namespace
