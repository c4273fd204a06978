// The CGA build gives each fill its own stack area: an overflowing flood
// fill leaves the stroke fill's area as it was.
#include <gtest/gtest.h>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/video_services.h"
#include "graphics/draw/fill_stack.h"
#include "graphics/draw/flood_fill.h"
#include "support/fresh_machine.h"

namespace {

// Floods a lattice of isolated dots in mode 4 after filling both fill stacks with marker values no
// on-screen pixel has, then reads the markers back to tell which entries were written.
class CgaFillStacks : public FreshMachine {
protected:
    void SetUp() override {
        DrawState = {};
        set_video_mode(4);
    }
};

TEST_F(CgaFillStacks, EachFillHasItsOwnArea) {
    EXPECT_NE(&flood_fill_stack(), &stroke_fill_stack());

    // Dots sit on even rows and columns only, so the odd ones stay open and the fill from row 21,
    // column 1 keeps meeting branches.
    for (int row = 20; row <= 180; row += 2) {
        for (int column = 0; column < 320; column += 2) {
            plot(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), 1);
        }
    }
    FillStack& flood = flood_fill_stack();
    FillStack& stroke = stroke_fill_stack();
    for (FillEntry& entry : flood.entries) entry = FillEntry{-7, -7};
    for (FillEntry& entry : stroke.entries) entry = FillEntry{-9, -9};

    flood_fill(21, 1, 2, 1);

    // Without this check the untouched stroke markers would prove nothing.
    EXPECT_NE(flood.entries[511].row, -7) << "the flood fill's stack never ran full";
    EXPECT_EQ(stroke.depth, 0);
    for (const FillEntry& entry : stroke.entries) {
        ASSERT_EQ(entry.row, -9);
        ASSERT_EQ(entry.column, -9);
    }
}

}  // namespace
