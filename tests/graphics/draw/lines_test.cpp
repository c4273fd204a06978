// Lines and boxes: the tracer's pixels and their order, the block painter,
// the outlined boxes, and what each leaves in DrawState.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/draw/lines.h"
#include "graphics/draw/lines_internal.h"
#include "graphics/draw/drawing_fixture.h"

namespace {

// Draws lines and boxes on the fixture's screen and checks what comes out. A test clears the
// screen if something was drawn before, calls one drawing routine, then reads the result back as a
// set of lit pixels, as rows of colour digits, or as the order in which a WriteOrder recorder saw
// pixels change. DrawState is the second result: the routines take colour and corners from it or
// leave them there, so several tests check its fields after the call or fill them before it.
class Lines : public DrawingTest {};

TEST_F(Lines, PixelsInTheOrderWritten) {
    struct Case {
        int row1, col1, row2, col2;
        std::vector<Pixel> order;
    };
    // The minor coordinate moves by the whole part of steps x minor span / major span, not the
    // nearest value. From (0, 0) to (3, 10), column 3 gives 9 / 10 and stays on row 0, column 4
    // gives 12 / 10 and moves to row 1, column 7 gives 21 / 10 and moves to row 2.
    const Case cases[] = {
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}}},
        {1, 4, 0, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}}},  // traced from the smaller column
        {0, 4, 1, 0, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 4}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 3, 10, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}, {3, 10}}},
        {10, 5, 0, 5, {{10, 5}, {9, 5}, {8, 5}, {7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}}},
        {20, 10, 20, 0, {{20, 0}, {20, 1}, {20, 2}, {20, 3}, {20, 4}, {20, 5}, {20, 6}, {20, 7}, {20, 8}, {20, 9}, {20, 10}}},
        {5, 5, 5, 5, {{5, 5}}},
    };
    for (const Case& c : cases) {
        // The recorder notes changes, so a pixel still lit in colour 3 from the previous case
        // would be missing from the order.
        clear_screen();
        WriteOrder recorder(machine, 0, 0, 20, 12);
        draw_line(static_cast<std::int16_t>(c.row1), static_cast<std::int16_t>(c.col1),
                  static_cast<std::int16_t>(c.row2), static_cast<std::int16_t>(c.col2), 3);
        EXPECT_EQ(recorder.order, c.order) << c.row1 << "," << c.col1 << " to " << c.row2 << "," << c.col2;
    }
}

// Long lines in every direction: max(spans) + 1 pixels, both ends, one step
// of the major coordinate per pixel, and a line and its reverse alike.
TEST_F(Lines, LongLinesAreConnectedAndSymmetricInTheirEnds) {
    struct Case {
        int row1, col1, row2, col2;
    };
    // Shallow, steep, nearly level and exactly diagonal lines, some reaching the last row or
    // column. The first spans 70 rows and 280 columns, so it must light 281 pixels.
    const Case cases[] = {{120, 20, 190, 300}, {190, 20, 120, 300}, {0, 319, 199, 0},
                          {199, 0, 0, 1},      {50, 100, 51, 300},  {0, 0, 199, 199}};
    for (const Case& c : cases) {
        clear_screen();
        draw_line(static_cast<std::int16_t>(c.row1), static_cast<std::int16_t>(c.col1),
                  static_cast<std::int16_t>(c.row2), static_cast<std::int16_t>(c.col2), 2);
        const std::set<Pixel> forward = lit_pixels();
        const int rows = std::abs(c.row2 - c.row1), cols = std::abs(c.col2 - c.col1);
        EXPECT_EQ(forward.size(), static_cast<std::size_t>(std::max(rows, cols) + 1));
        EXPECT_TRUE(forward.count({c.row1, c.col1}) && forward.count({c.row2, c.col2}));
        // One pixel per step of the major coordinate.
        std::set<int> majors;
        for (const Pixel& p : forward) majors.insert(rows >= cols ? p.first : p.second);
        // The set drops repeats, so two pixels sharing a major coordinate would make it smaller
        // than the pixel count.
        EXPECT_EQ(majors.size(), forward.size());

        // Without this the forward line would stay on the screen and hide pixels the reverse line
        // fails to draw.
        clear_screen();
        draw_line(static_cast<std::int16_t>(c.row2), static_cast<std::int16_t>(c.col2),
                  static_cast<std::int16_t>(c.row1), static_cast<std::int16_t>(c.col1), 2);
        EXPECT_EQ(lit_pixels(), forward);
    }
}

TEST_F(Lines, DrawLineLeavesItsEndPointsAsPassed) {
    draw_line(1, 4, 0, 0, 2);
    EXPECT_EQ(DrawState.current_colour, 2);
    EXPECT_EQ(DrawState.row_from, 1);
    EXPECT_EQ(DrawState.col_from, 4);
    EXPECT_EQ(DrawState.row_to, 0);
    EXPECT_EQ(DrawState.col_to, 0);
    EXPECT_EQ(DrawState.col_span, 4);  // traced from (0, 0) to (1, 4)
    // The step follows the traced direction, row 0 to row 1, although the caller's rows run from 1
    // to 0.
    EXPECT_EQ(DrawState.row_step, 1);

    draw_line(10, 3, 2, 3, 1);
    EXPECT_EQ(DrawState.row_step, -1);  // equal columns: from the first point to the second
    EXPECT_EQ(DrawState.col_span, 0);
}

TEST_F(Lines, TraceLineDrawsInCurrentColourAndLeavesTheSpanFields) {
    // trace_line has no colour parameter, so the colour must be in DrawState before the call.
    DrawState.current_colour = 1;
    // 7 and 9 occur nowhere in the line below, so a store to either field would show.
    DrawState.col_from = 7;
    DrawState.row_to = 9;
    trace_line(30, 40, 30, 44);
    EXPECT_EQ(picture(30, 40, 30, 44), std::vector<std::string>{"11111"});
    EXPECT_EQ(DrawState.col_from, 7);
    EXPECT_EQ(DrawState.row_to, 9);
}

TEST_F(Lines, FillRowsPaintsRowsTopDownEachFromItsSmallerColumn) {
    DrawState.current_colour = 3;
    DrawState.row_from = 6;  // rows given bottom first
    DrawState.row_to = 4;
    DrawState.col_from = 3;  // columns given right first
    DrawState.col_to = 1;
    WriteOrder recorder(machine, 0, 0, 10, 10);
    // Takes no arguments: the colour and both corners come from the DrawState fields set above,
    // and the rows and columns are put in ascending order while painting.
    fill_rows();
    const std::vector<Pixel> expected = {{4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 2}, {5, 3}, {6, 1}, {6, 2}, {6, 3}};
    EXPECT_EQ(recorder.order, expected);
}

TEST_F(Lines, FilledBoxWithCornersInAnyOrder) {
    const int corners[][4] = {{10, 20, 14, 26}, {14, 26, 10, 20}, {10, 26, 14, 20}, {14, 20, 10, 26}};
    for (const auto& k : corners) {
        clear_screen();
        draw_filled_box(static_cast<std::int16_t>(k[0]), static_cast<std::int16_t>(k[1]),
                        static_cast<std::int16_t>(k[2]), static_cast<std::int16_t>(k[3]), 0x0102);
        // Both corners are included: rows 10 to 14 and columns 20 to 26 give 5 x 7 = 35 pixels.
        // The equal count of lit pixels below shows that no other colour was written.
        EXPECT_EQ(pixels_of(2).size(), 35u);
        EXPECT_EQ(lit_pixels().size(), 35u);
        EXPECT_EQ(pixel(10, 20), 2);
        EXPECT_EQ(pixel(14, 26), 2);
        EXPECT_EQ(DrawState.current_colour, 2);  // the colour's low byte
        // The corners stay as the caller gave them, even where the painter has to run from the
        // smaller row or column.
        EXPECT_EQ(DrawState.row_from, k[0]);
        EXPECT_EQ(DrawState.col_from, k[1]);
        EXPECT_EQ(DrawState.row_to, k[2]);
        EXPECT_EQ(DrawState.col_to, k[3]);
    }
    clear_screen();
    // Equal corners still paint one pixel, since both bounds are inclusive.
    draw_filled_box(50, 60, 50, 60, 1);
    EXPECT_EQ(lit_pixels(), (std::set<Pixel>{{50, 60}}));
}

TEST_F(Lines, RectangleSidesInTheirOrder) {
    WriteOrder recorder(machine, 0, 0, 20, 20);
    draw_rectangle(10, 10, 12, 13, 1);
    // Left side down, bottom, right side up, then the top, which the tracer
    // runs from its smaller column; corners are written twice and show once.
    const std::vector<Pixel> expected = {{10, 10}, {11, 10}, {12, 10}, {12, 11}, {12, 12}, {12, 13},
                                         {11, 13}, {10, 13}, {10, 11}, {10, 12}};
    // Ten entries are the whole edge of a box of 3 rows and 4 columns. The inner pixels (11, 11)
    // and (11, 12) must not appear.
    EXPECT_EQ(recorder.order, expected);
    EXPECT_EQ(DrawState.current_colour, 1);
}

TEST_F(Lines, BorderedBoxPaintsItsInteriorColumnByColumn) {
    draw_rectangle(9, 9, 13, 12, 2);  // an outline already there, so only the interior changes
    WriteOrder recorder(machine, 0, 0, 20, 20);
    draw_bordered_box(9, 9, 13, 12, 2, 1);
    // The interior is the box less one pixel on each side, rows 10 to 12 and columns 10 to 11. It
    // runs down each column in turn, while fill_rows goes along each row.
    const std::vector<Pixel> expected = {{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11}, {12, 11}};
    EXPECT_EQ(recorder.order, expected);
    EXPECT_EQ(DrawState.current_colour, 2);  // the interior goes through plot
    EXPECT_EQ(picture(9, 9, 13, 12), (std::vector<std::string>{"2222", "2112", "2112", "2112", "2222"}));
}

TEST_F(Lines, BoxesTooSmallForAnInterior) {
    // Here the interior would run from row 11 back to row 10. A painter that sorted its bounds, as
    // fill_rows does, would cover the outline with colour 1, so an empty range must paint nothing.
    draw_bordered_box(10, 10, 11, 11, 3, 1);
    EXPECT_EQ(picture(10, 10, 11, 11), (std::vector<std::string>{"33", "33"}));
    EXPECT_EQ(lit_pixels().size(), 4u);

    clear_screen();
    // The second outline, one pixel in, takes rows and columns 11 to 12 and leaves nothing for
    // colour 1.
    draw_double_box(10, 10, 13, 13, 3, 1);
    EXPECT_EQ(picture(10, 10, 13, 13), (std::vector<std::string>{"3333", "3333", "3333", "3333"}));
    EXPECT_TRUE(pixels_of(1).empty());
}

TEST_F(Lines, DoubleBoxHasTwoOutlinesAroundItsInterior) {
    draw_double_box(50, 140, 56, 147, 3, 1);
    const std::vector<std::string> expected = {
        "33333333",
        "33333333",
        "33111133",
        "33111133",
        "33111133",
        "33333333",
        "33333333",
    };
    EXPECT_EQ(picture(50, 140, 56, 147), expected);
    // 7 rows x 8 columns = 56, so nothing is lit outside the box. The interior is the 3 x 4 pixels
    // left after two outlines on each side.
    EXPECT_EQ(lit_pixels().size(), 56u);
    EXPECT_EQ(DrawState.current_colour, 3);
}

}  // namespace
