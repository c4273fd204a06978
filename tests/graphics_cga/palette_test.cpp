// set_palette: the mode set first, then one word to the colour-select register.
#include <gtest/gtest.h>

#include "palette.h"
#include "support/fresh_machine.h"

namespace {

// Runs set_palette on a logging machine and compares the port writes, the mode and the
// colour-select value with what the arguments call for.
class Palette : public FreshMachine {
protected:
    // Keeps outputs in logged order and drops reads. It does not look for the mode set, so the log
    // must hold nothing from before the set_palette call.
    std::vector<pc::PortAccess> writes_after_mode_set() {
        std::vector<pc::PortAccess> writes;
        for (const pc::PortAccess& access : machine.port_log) {
            if (access.output) writes.push_back(access);
        }
        return writes;
    }
};

TEST_F(Palette, WritesBackgroundAndSetAfterTheModeSet) {
    struct Case {
        std::int16_t set, mode, background;
        std::uint8_t expected_3d9;
    };
    // The expected byte is set * 16 + background: set 3 with background 15 gives 0x30 + 0x0F =
    // 0x3F.
    const Case cases[] = {{2, 4, 0, 0x20}, {0, 5, 8, 0x08}, {3, 4, 15, 0x3F}, {1, 5, 1, 0x11}};
    for (const Case& c : cases) {
        machine.video.write(0, 0x55);
        machine.log_ports = true;
        machine.port_log.clear();
        set_palette(c.set, c.mode, c.background);
        EXPECT_EQ(machine.video.mode, c.mode);
        EXPECT_EQ(video_byte(0), 0) << "the mode set clears the screen";
        const auto writes = writes_after_mode_set();
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].port, 0x3D9);
        EXPECT_EQ(writes[0].value, c.expected_3d9);
        EXPECT_EQ(writes[1].port, 0x3DA);
        EXPECT_EQ(writes[1].value, 0x00);
        EXPECT_EQ(machine.video.colour_select, c.expected_3d9);
    }
}

TEST_F(Palette, SetOutsideZeroToThreeOnlySetsTheMode) {
    machine.log_ports = true;
    set_palette(4, 4, 1);
    EXPECT_TRUE(writes_after_mode_set().empty());
    // Still the mode set's value; set 4 and background 1 combined as above would give 0x41.
    EXPECT_EQ(machine.video.colour_select, 0x30);
    EXPECT_EQ(frontend.mode_sets, 1);
}

}  // namespace
