// The display status port 3DAh follows the beam of the virtual clock, so that a
// program pacing itself by the display takes the time it took on the PC.
#include <gtest/gtest.h>

#include "machine/bios_data.h"
#include "support/fresh_machine.h"
#include "tables/beam.h"

namespace {

class DisplayStatus : public FreshMachine,
                      public ::testing::WithParamInterface<pc::VideoKind> {
protected:
    DisplayStatus() : FreshMachine(config()) {}
    static pc::MachineConfig config() {
        pc::MachineConfig c;
        c.video = GetParam();
        return c;
    }
    std::uint32_t ticks() {
        return static_cast<std::uint32_t>(pc::peek(0x40, pc::bios_data::tick_count) |
                                          pc::peek(0x40, pc::bios_data::tick_count + 1) << 8);
    }
};

// What a program pacing an animation does: wait for the end of a retrace,
// then for the start of the next.
TEST_P(DisplayStatus, WaitsForVerticalRetraceTakeAFrameEach) {
    auto wait_for_retrace = [] {
        while (pc::inp(0x3DA) & 8) {}
        while (!(pc::inp(0x3DA) & 8)) {}
    };
    wait_for_retrace();  // in step with the display first
    const std::uint32_t ticks_before = ticks();
    const double start = machine.clock.seconds();
    for (int frame = 0; frame < 182; ++frame) wait_for_retrace();
    EXPECT_NEAR(machine.clock.seconds() - start, 182 / pc::beam::frames_per_second, 0.001);
    EXPECT_NEAR(machine.clock.seconds() - start, 3.04, 0.005);
    const std::uint32_t passed = ticks() - ticks_before;
    EXPECT_GE(passed, 54u);
    EXPECT_LE(passed, 56u);
    // Each wait ended at the top of the retrace, at most one port read late.
    EXPECT_EQ(machine.beam().line, pc::beam::retrace_first_line);
}

TEST_P(DisplayStatus, BitsFollowTheBeamAndTheOtherPortsReadNothing) {
    int reads_in_retrace = 0, reads_outside = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::uint8_t status = pc::inp(0x3DA);
        const pc::BeamPosition beam = machine.beam();  // the read's moment: nothing since
        ASSERT_EQ(status & ~0x09, 0) << i;
        ASSERT_EQ((status & 1) != 0, !beam.displaying) << i;
        ASSERT_EQ((status & 8) != 0, beam.vertical_retrace) << i;
        reads_in_retrace += (status & 8) != 0;
        reads_outside += (status & 1) != 0;
    }
    EXPECT_GT(reads_in_retrace, 0);
    EXPECT_GT(reads_outside, reads_in_retrace);
    EXPECT_EQ(pc::inp(0x3D8), 0xFF);
    EXPECT_EQ(pc::inp(0x3D9), 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Adapters, DisplayStatus, ::testing::Values(pc::VideoKind::cga, pc::VideoKind::tandy),
                         [](const auto& info) { return info.param == pc::VideoKind::cga ? "cga" : "tandy"; });

}  // namespace
