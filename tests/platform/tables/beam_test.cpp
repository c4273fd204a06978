// Where the display's beam is at a cycle of the virtual clock.
#include <gtest/gtest.h>

#include "tables/beam.h"

namespace {

TEST(Beam, PositionAndRetraceAtTheEdgesOfTheFrame) {
    using pc::beam::cycles_per_line;
    struct Case {
        std::uint64_t cycle;
        std::uint64_t frame;
        std::uint32_t line, dot;
        bool displaying, retrace;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true, false},
        {213, 0, 0, 639, true, false},                          // the last shown dot of a line
        {214, 0, 0, 642, false, false},                         // horizontal retrace
        {199 * cycles_per_line, 0, 199, 0, true, false},        // the last shown line
        {200 * cycles_per_line, 0, 200, 0, false, false},       // the bottom border
        {224 * cycles_per_line - 1, 0, 223, 909, false, false},
        {224 * cycles_per_line, 0, 224, 0, false, true},        // vertical retrace begins
        {240 * cycles_per_line - 1, 0, 239, 909, false, true},
        {240 * cycles_per_line, 0, 240, 0, false, false},
        {pc::beam::cycles_per_frame - 1, 0, 261, 909, false, false},
        {pc::beam::cycles_per_frame, 1, 0, 0, true, false},
        {pc::frame_start(1000) + 100, 1000, 0, 300, true, false},
    };
    for (const Case& c : cases) {
        const pc::BeamPosition beam = pc::beam_at(c.cycle);
        EXPECT_EQ(beam.frame, c.frame) << c.cycle;
        EXPECT_EQ(beam.line, c.line) << c.cycle;
        EXPECT_EQ(beam.dot, c.dot) << c.cycle;
        EXPECT_EQ(beam.displaying, c.displaying) << c.cycle;
        EXPECT_EQ(beam.vertical_retrace, c.retrace) << c.cycle;
    }
    EXPECT_EQ(pc::beam::cycles_per_frame, 79648u);
    EXPECT_NEAR(pc::beam::frames_per_second, 59.92, 0.005);
}

}  // namespace
