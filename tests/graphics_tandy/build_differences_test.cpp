// What the Tandy build does differently above the pixel: exclusive-or where
// plot draws, sixteen-colour fills, the row-first stroke characters and the
// one shared fill stack.
#include <gtest/gtest.h>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/video_services.h"
#include "graphics/draw/fill_stack.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/text/large_fonts.h"
#include "stroke_char.h"
#include "support/fresh_machine.h"

namespace {

class TandyBuild : public FreshMachine {
protected:
    void SetUp() override {
        DrawState = {};
        set_video_mode(9);
    }
    // Pixels of the block with each colour, counted.
    std::array<int, 16> colours_in(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2) {
        std::array<int, 16> counts{};
        for (std::int16_t r = row1; r <= row2; ++r) {
            for (std::int16_t c = col1; c <= col2; ++c) ++counts[read_pixel(r, c) & 15];
        }
        return counts;
    }
};

TEST_F(TandyBuild, DisplayFontCombinesWithTheScreen) {
    draw_hollow_char('A', 10, 20, 14);
    const auto once = colours_in(10, 20, 39, 35);
    EXPECT_GT(once[14], 0);
    EXPECT_EQ(once[0] + once[14], 16 * 30);

    draw_hollow_char('A', 10, 20, 14);  // again at the same place: gone
    EXPECT_EQ(colours_in(10, 20, 39, 35)[0], 16 * 30);

    draw_filled_box(10, 20, 39, 35, 1);
    draw_hollow_char('A', 10, 20, 14);  // over colour 1 the dots show 15
    const auto over = colours_in(10, 20, 39, 35);
    EXPECT_EQ(over[15], once[14]);
    EXPECT_EQ(over[1], once[0]);
}

TEST_F(TandyBuild, BorderedBoxOutlineReplacesInteriorCombines) {
    draw_bordered_box(50, 80, 80, 110, 12, 14);
    EXPECT_EQ(read_pixel(50, 80), 12u);
    EXPECT_EQ(read_pixel(80, 95), 12u);
    EXPECT_EQ(colours_in(51, 81, 79, 109)[14], 29 * 29);

    set_video_mode(9);
    draw_filled_box(40, 70, 90, 120, 1);
    draw_bordered_box(50, 80, 80, 110, 12, 14);
    EXPECT_EQ(read_pixel(50, 80), 12u);
    EXPECT_EQ(read_pixel(65, 110), 12u);
    EXPECT_EQ(colours_in(51, 81, 79, 109)[15], 29 * 29);
    EXPECT_EQ(read_pixel(45, 75), 1u) << "outside the box";
}

TEST_F(TandyBuild, FloodFillComparesSixteenColourValues) {
    draw_filled_box(20, 20, 60, 100, 9);
    draw_rectangle(20, 20, 60, 100, 4);
    flood_fill(40, 60, 14, 4);
    EXPECT_EQ(colours_in(21, 21, 59, 99)[14], 39 * 79);

    // A wall of colour 14 already inside stops the fill like the border does.
    set_video_mode(9);
    draw_filled_box(20, 20, 60, 100, 9);
    draw_rectangle(20, 20, 60, 100, 4);
    draw_line(21, 60, 59, 60, 14);
    flood_fill(40, 30, 14, 4);
    const auto left = colours_in(21, 21, 59, 59);
    const auto right = colours_in(21, 61, 59, 99);
    EXPECT_EQ(left[14], 39 * 39);
    EXPECT_EQ(right[9], 39 * 39);
    // Colours 12 and 13 differ from the border 4 in the low bits only as values: both open.
    set_video_mode(9);
    draw_filled_box(20, 20, 60, 100, 12);
    draw_line(21, 60, 59, 60, 13);
    draw_rectangle(20, 20, 60, 100, 4);
    flood_fill(40, 30, 6, 4);
    EXPECT_EQ(colours_in(21, 21, 59, 99)[6], 39 * 79);
}

TEST_F(TandyBuild, StrokeCharacterTakesItsOriginRowFirst) {
    draw_stroke_char('L', 50, 100, 1, 1, 1, 2);
    for (std::int16_t column = 100; column <= 104; ++column) EXPECT_EQ(read_pixel(50, column), 1u) << column;
    EXPECT_EQ(read_pixel(52, 102), 2u);
    EXPECT_EQ(read_pixel(100, 50), 0u) << "nothing at the transposed origin";
}

TEST_F(TandyBuild, StrokeCharacterKeepsWholeWordColours) {
    draw_stroke_char(91, 50, 100, 1, 1, 0x0105, 0x0207);  // a code with no strokes draws nothing
    EXPECT_EQ(DrawState.current_colour, 0x0105u);
    EXPECT_EQ(DrawState.fill_colour, 0x0207u);
}

TEST_F(TandyBuild, BothFillsShareOneStack) {
    EXPECT_EQ(&flood_fill_stack(), &stroke_fill_stack());
    // A stroke character's fill after a flood fill finds the stack empty and
    // leaves it empty for the next one.
    draw_rectangle(10, 10, 40, 40, 4);
    flood_fill(20, 20, 3, 4);
    draw_stroke_char('L', 100, 100, 2, 2, 1, 2);
    EXPECT_EQ(flood_fill_stack().depth, 0u);
    EXPECT_EQ(read_pixel(104, 104), 2u);
    EXPECT_EQ(read_pixel(25, 25), 3u);
}

}  // namespace
