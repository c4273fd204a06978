// The date and time DOS gives: from the moment the machine starts at plus
// the ticks of the virtual clock, set and read as DOS sets and reads them.
#include <gtest/gtest.h>

#include "support/fresh_machine.h"
#include "support/video_bios_calls.h"

namespace {

pc::MachineConfig starting_at(pc::Moment moment) {
    pc::MachineConfig config;
    config.start = moment;
    return config;
}

class DosClock : public FreshMachine {
protected:
    DosClock() : FreshMachine(starting_at({{1984, 3, 1}, {9, 30, 0, 0}})) {}
};

TEST_F(DosClock, DateAndTimeRunFromTheStartMoment) {
    pc::Registers date = call_interrupt(0x21, 0x2A00);
    EXPECT_EQ(date.cx.x, 1984);
    EXPECT_EQ(date.dx.x, 0x0301);
    EXPECT_EQ(date.ax.l(), 4) << "a Thursday";
    pc::Registers time = call_interrupt(0x21, 0x2C00);
    EXPECT_EQ(time.cx.x, 0x091E);  // 09:30
    EXPECT_EQ(time.dx.h(), 0);
    // The tick count started at that time of day, and both run with the clock.
    EXPECT_EQ(call_interrupt(0x1A, 0x0000).dx.x, pc::ticks_of_time({9, 30, 0, 0}) & 0xFFFF);
    machine.spend(static_cast<std::uint64_t>(90.5 * pc::cpu_hz));
    time = call_interrupt(0x21, 0x2C00);
    EXPECT_EQ(time.cx.x, 0x091F);  // 09:31
    EXPECT_EQ(time.dx.h(), 30);
    EXPECT_NEAR(time.dx.l(), 50, 6);
}

TEST_F(DosClock, SettingAndMidnight) {
    EXPECT_EQ(call_interrupt(0x21, 0x2B00, 0, 1999, 0x0C1F).ax.l(), 0);  // 1999-12-31
    EXPECT_EQ(call_interrupt(0x21, 0x2D00, 0, 0x173B, 0x3B00).ax.l(), 0);  // 23:59:59.00
    machine.spend(static_cast<std::uint64_t>(2 * pc::cpu_hz));
    const pc::Registers date = call_interrupt(0x21, 0x2A00);
    EXPECT_EQ(date.cx.x, 2000);
    EXPECT_EQ(date.dx.x, 0x0101);
    EXPECT_EQ(date.ax.l(), 6) << "a Saturday";
    const pc::Registers time = call_interrupt(0x21, 0x2C00);
    EXPECT_EQ(time.cx.x, 0x0000);
    EXPECT_EQ(time.dx.h(), 0);
    // What DOS refuses leaves things as they were.
    struct Refused {
        std::uint16_t ax, cx, dx;
    };
    for (const Refused r : {Refused{0x2B00, 1979, 0x0C1F}, Refused{0x2B00, 2100, 0x0101}, Refused{0x2B00, 2001, 0x021D},
                            Refused{0x2B00, 2000, 0x0D01}, Refused{0x2B00, 2000, 0x0100}, Refused{0x2D00, 0x1800, 0},
                            Refused{0x2D00, 0x003C, 0}, Refused{0x2D00, 0, 0x3C00}, Refused{0x2D00, 0, 0x0064}}) {
        EXPECT_EQ(call_interrupt(0x21, r.ax, 0, r.cx, r.dx).ax.l(), 0xFF) << std::hex << r.ax << " " << r.cx << " " << r.dx;
    }
    EXPECT_EQ(call_interrupt(0x21, 0x2A00).cx.x, 2000);
    EXPECT_EQ(call_interrupt(0x21, 0x2C00).cx.x, 0x0000);
}

TEST(DosClockDefault, HeadlessMachinesStartAtTheSameMidnight) {
    pc::Machine machine{pc::MachineConfig{}};
    pc::MachineScope scope(machine);
    const pc::Registers date = call_interrupt(0x21, 0x2A00);
    EXPECT_EQ(date.cx.x, 1985);
    EXPECT_EQ(date.dx.x, 0x0101);
    EXPECT_EQ(call_interrupt(0x21, 0x2C00).cx.x, 0);
    EXPECT_EQ(call_interrupt(0x1A, 0x0000).dx.x, 0);
}

}  // namespace
