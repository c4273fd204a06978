// flood_fill and stroke_fill: what they paint and what stops them, the
// order of their runs, the colours they leave, and a stack that overflows.
#include <gtest/gtest.h>

#include "graphics/draw/drawing_fixture.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/fill_stack.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/flood_fill_internal.h"
#include "graphics/draw/lines.h"

namespace {

class FloodFill : public DrawingTest {};

TEST_F(FloodFill, SeedOnAStopPixelPaintsNothing) {
    draw_rectangle(10, 10, 30, 40, 1);
    plot(20, 20, 2);
    const auto before = screen_pixels();
    const int seeds[][4] = {{10, 10, 2, 1}, {20, 20, 2, 1}, {20, 40, 3, 1}, {20, 20, 1, 2}};
    for (const auto& s : seeds) {
        flood_fill(static_cast<std::int16_t>(s[0]), static_cast<std::int16_t>(s[1]), static_cast<std::int16_t>(s[2]),
                   static_cast<std::int16_t>(s[3]));
        EXPECT_EQ(screen_pixels(), before) << s[0] << "," << s[1];
    }
}

TEST_F(FloodFill, PaintsTheInsideExactlyUpToTheOutline) {
    draw_rectangle(10, 10, 30, 40, 1);
    draw_line(10, 25, 20, 35, 1);  // a notch hanging into the area from the top
    draw_line(30, 15, 22, 15, 1);  // and one standing up from the bottom
    plot(5, 5, 3);                 // outside: untouched
    const auto outline = pixels_of(1);
    flood_fill(25, 12, 2, 1);
    EXPECT_EQ(pixels_of(1), outline);
    EXPECT_EQ(pixels_of(3), (std::set<Pixel>{{5, 5}}));
    // Every pixel inside the rectangle but the outline is painted, around both notches.
    for (int row = 11; row < 30; ++row) {
        for (int column = 11; column < 40; ++column) {
            if (!outline.count({row, column})) {
                EXPECT_EQ(pixel(row, column), 2) << row << "," << column;
            }
        }
    }
    const std::size_t perimeter = 2 * 21 + 2 * 31 - 4;
    EXPECT_EQ(pixels_of(2).size(), 19u * 29u - (outline.size() - perimeter));
    EXPECT_EQ(DrawState.current_colour, 2);
}

TEST_F(FloodFill, FillAndBorderColourMayBeEqual) {
    draw_ellipse(100, 160, 30, 1, 1, 3);
    flood_fill(100, 160, 3, 3);
    for (int row = 0; row < 200; ++row) {
        int first = -1, last = -1;
        for (int column = 0; column < 320; ++column) {
            if (pixel(row, column) == 3) {
                if (first < 0) first = column;
                last = column;
            }
        }
        for (int column = first; first >= 0 && column <= last; ++column) EXPECT_EQ(pixel(row, column), 3);
    }
    EXPECT_EQ(pixels_of(3).size(), lit_pixels().size());
    EXPECT_GT(pixels_of(3).size(), 2700u);  // about pi x 30 x 30
}

// Pixels of the fill colour are barriers; pixels of other colours are painted over.
TEST_F(FloodFill, FillColourBarriersAndOtherColours) {
    draw_rectangle(50, 50, 60, 80, 1);
    draw_line(51, 65, 59, 65, 2);  // a wall in the fill colour
    plot(55, 55, 3);               // neither fill nor border colour
    flood_fill(55, 60, 2, 1);
    EXPECT_EQ(pixel(55, 55), 2);
    EXPECT_EQ(pixel(55, 64), 2);
    EXPECT_EQ(pixel(55, 66), 0);
    EXPECT_EQ(pixel(59, 79), 0);
    EXPECT_EQ(pixels_of(2).size(), 9u * 14u + 9u);  // rows 51-59, columns 51-64, and the wall
}

// Areas touching only at corners are separate, whichever way the diagonal runs.
TEST_F(FloodFill, DoesNotPassBetweenDiagonalNeighbours) {
    draw_rectangle(100, 100, 120, 140, 1);
    draw_line(101, 101, 119, 119, 1);  // down and to the right
    flood_fill(115, 105, 3, 1);        // below the diagonal
    EXPECT_EQ(pixel(105, 115), 0);
    EXPECT_EQ(pixel(102, 130), 0);
    EXPECT_EQ(pixel(119, 101 + 1), 3);

    draw_rectangle(20, 200, 40, 240, 1);
    draw_line(39, 201, 21, 219, 1);  // up and to the right
    flood_fill(22, 202, 2, 1);       // above it
    EXPECT_EQ(pixel(22, 202), 2);
    EXPECT_EQ(pixel(38, 220), 0);
    EXPECT_EQ(pixel(39, 239), 0);

    // Two cells sharing only a corner: (150, 150) and (151, 151).
    draw_rectangle(148, 148, 153, 153, 1);
    for (int c = 149; c <= 152; ++c) {
        for (int r = 149; r <= 152; ++r) plot(static_cast<std::int16_t>(r), static_cast<std::int16_t>(c), 1);
    }
    plot(150, 150, 0);
    plot(151, 151, 0);
    flood_fill(150, 150, 2, 1);
    EXPECT_EQ(pixel(150, 150), 2);
    EXPECT_EQ(pixel(151, 151), 0);
}

// The run below is found last and popped first: from row 100 the fill goes
// down to row 199, then up to row 0, which is the last run it paints.
TEST_F(FloodFill, EmptyScreenFillsEveryPixelDownwardFirst) {
    struct Case {
        int seed_row, seed_column, last_row;
    };
    const Case cases[] = {{100, 160, 0}, {0, 319, 199}, {199, 0, 0}};
    for (const Case& c : cases) {
        clear_screen();
        flood_fill(static_cast<std::int16_t>(c.seed_row), static_cast<std::int16_t>(c.seed_column), 1, 3);
        EXPECT_EQ(pixels_of(1).size(), 64000u) << c.seed_row;
        EXPECT_EQ(DrawState.row_from, c.last_row);
        EXPECT_EQ(DrawState.row_to, c.last_row);
        EXPECT_EQ(DrawState.col_from, 0);
        EXPECT_EQ(DrawState.col_to, 319);
        EXPECT_EQ(flood_fill_stack().depth, 0);
    }
}

TEST_F(FloodFill, StrokeFillUsesTheDrawingColourAsBorderAndRestoresIt) {
    draw_rectangle(10, 10, 20, 20, 3);
    DrawState.fill_colour = 1;
    stroke_fill(15, 15);
    EXPECT_EQ(pixels_of(1).size(), 81u);
    EXPECT_EQ(pixels_of(3).size(), 40u);
    EXPECT_EQ(DrawState.current_colour, 3);
    EXPECT_EQ(DrawState.row_from, 11);  // the last run painted: the top row inside
    EXPECT_EQ(DrawState.col_to, 19);
}

// A 513th entry is dropped; nothing past the 512 entries is written.
TEST(FillStackArea, FullStackDropsFurtherEntries) {
    struct Guarded {
        FillStack stack;
        std::int16_t after[8];
    };
    Guarded area{};
    for (std::int16_t& word : area.after) word = 0x5A5A;
    for (int i = 0; i < 512; ++i) EXPECT_TRUE(area.stack.push(static_cast<std::int16_t>(i), 7));
    EXPECT_FALSE(area.stack.push(-1, -1));
    EXPECT_FALSE(area.stack.push(-2, -2));
    EXPECT_EQ(area.stack.depth, 512);
    for (const std::int16_t word : area.after) EXPECT_EQ(word, 0x5A5A);
    FillEntry top{};
    ASSERT_TRUE(area.stack.pop(top));
    EXPECT_EQ(top.row, 511);
    while (area.stack.pop(top)) {
    }
    EXPECT_EQ(top.row, 0);
    EXPECT_EQ(area.stack.depth, 0);
}

// Rows of single-pixel teeth between open rows: every full-width run pushes
// a seed for each tooth above and below it, and the stack runs full. The fill
// still ends, with an empty stack, and paints nothing outside its area.
TEST_F(FloodFill, OverflowingFillEndsInsideItsArea) {
    for (int row = 20; row <= 180; row += 2) {
        for (int column = 0; column < 320; column += 2) {
            plot(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), 1);
        }
    }
    draw_line(10, 0, 10, 319, 1);
    draw_line(190, 0, 190, 319, 1);
    plot(5, 5, 3);
    FillStack& stack = flood_fill_stack();
    for (FillEntry& entry : stack.entries) entry = FillEntry{-7, -7};

    flood_fill(21, 1, 2, 1);

    EXPECT_EQ(stack.depth, 0);
    EXPECT_NE(stack.entries[511].row, -7) << "the stack never ran full";
    EXPECT_EQ(pixel(5, 5), 3);
    for (int column = 0; column < 320; ++column) {
        EXPECT_EQ(pixel(9, column), 0);
        EXPECT_EQ(pixel(191, column), 0);
    }
    // The open rows next to the seed are painted whole.
    EXPECT_EQ(picture(21, 0, 21, 319), std::vector<std::string>{std::string(320, '2')});
}

// A fill colour no pixel can hold (48 is above both builds' ranges) never
// reads back as the fill colour; the fill ends after its first run instead of
// filling the same runs again forever, and leaves its stack empty.
TEST_F(FloodFill, ColourTheScreenCannotHoldEndsTheFill) {
    draw_rectangle(50, 50, 60, 70, 1);
    flood_fill(55, 60, 48, 1);
    EXPECT_EQ(flood_fill_stack().depth, 0);
    EXPECT_EQ(pixel(100, 200), 0) << "nothing outside the rectangle";
    // An in-range fill afterwards still paints the whole inside.
    flood_fill(55, 60, 2, 1);
    EXPECT_EQ(pixel(59, 69), 2);
}

}  // namespace
