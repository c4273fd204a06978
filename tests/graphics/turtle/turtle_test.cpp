// The turtle: its start, its moves (several of which hinge on the stored
// table values), the pen, and the degree functions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "graphics/draw/drawing_fixture.h"
#include "graphics/turtle/degree_tables.h"
#include "graphics/turtle/turtle.h"

namespace {

class Turtle : public DrawingTest {};

TEST_F(Turtle, StartsInTheMiddleFacingUpWithPenColourZero) {
    const TurtleStateRecord fresh{};
    EXPECT_EQ(fresh.row, 100);
    EXPECT_EQ(fresh.column, 160);
    EXPECT_EQ(fresh.heading, 0);
    EXPECT_EQ(fresh.pen_colour, 0);
    EXPECT_EQ(fresh.saved_colour, 0);
}

TEST_F(Turtle, ForwardEndPoints) {
    struct Case {
        int turn;  // positive: turtle_right, negative: turtle_left
        int distance;
        int row, column;
    };
    const Case cases[] = {
        {0, 50, 50, 160},
        {90, 50, 100, 210},
        {5, 100, 0, 168},    // 100 x 0.09 is just below 9
        {12, 100, 2, 181},   // the stored 0.21 is above 0.21
        {17, 100, 3, 188},   // the stored 0.96 above 0.96, the stored 0.29 below 0.29
        {45, 100, 28, 231},
        {150, 50, 143, 185},  // 100 + 50 x 0.87, truncated
        {-90, 30, 100, 130},
        {270, 30, 100, 130},
        {180, 50, 150, 160},
        {0, -50, 150, 160},   // backward
        {-30, 100, 13, 110},  // -50 exactly
        {720 + 90, 10, 100, 170},
    };
    for (const Case& c : cases) {
        turtle_place(100, 160);
        turtle_color(2);
        if (c.turn >= 0) {
            turtle_right(static_cast<std::int16_t>(c.turn));
        } else {
            turtle_left(static_cast<std::int16_t>(-c.turn));
        }
        turtle_forward(static_cast<std::int16_t>(c.distance));
        EXPECT_EQ(TurtleState.row, c.row) << "turn " << c.turn << " forward " << c.distance;
        EXPECT_EQ(TurtleState.column, c.column) << "turn " << c.turn << " forward " << c.distance;
        // The line goes from the old position to the new one.
        EXPECT_EQ(DrawState.row_from, 100);
        EXPECT_EQ(DrawState.col_from, 160);
        EXPECT_EQ(DrawState.row_to, c.row);
        EXPECT_EQ(DrawState.col_to, c.column);
    }
}

TEST_F(Turtle, ForwardDrawsTheLineInThePenColour) {
    turtle_color(3);
    turtle_forward(50);
    EXPECT_EQ(pixels_of(3).size(), 51u);
    EXPECT_EQ(pixel(50, 160), 3);
    EXPECT_EQ(pixel(100, 160), 3);
    EXPECT_EQ(DrawState.current_colour, 3);
}

TEST_F(Turtle, PenUpDrawsInColourZeroAndPenDownRestores) {
    turtle_color(3);
    turtle_right(90);
    turtle_forward(40);  // row 100, columns 160 to 200
    turtle_right(180);
    turtle_pen_up();
    EXPECT_EQ(TurtleState.pen_colour, 0);
    turtle_forward(20);  // back over it in colour 0: 21 pixels
    EXPECT_EQ(pixels_of(3).size(), 41u - 21u);
    EXPECT_EQ(pixel(100, 180), 0);
    EXPECT_EQ(pixel(100, 179), 3);
    turtle_pen_down();
    EXPECT_EQ(TurtleState.pen_colour, 3);

    // One deep: a second pen-up saves colour 0.
    turtle_pen_up();
    turtle_pen_up();
    turtle_pen_down();
    EXPECT_EQ(TurtleState.pen_colour, 0);

    // A colour set while the pen is up gives way to the saved one.
    turtle_color(2);
    turtle_pen_up();
    turtle_color(1);
    turtle_pen_down();
    EXPECT_EQ(TurtleState.pen_colour, 2);
}

TEST_F(Turtle, HeadingIsKeptAsSetAndPlaceResetsIt) {
    turtle_right(400);
    turtle_left(30);
    EXPECT_EQ(TurtleState.heading, 370);
    turtle_left(500);
    EXPECT_EQ(TurtleState.heading, -130);
    turtle_color(2);
    turtle_place(20, 30);
    EXPECT_EQ(TurtleState.row, 20);
    EXPECT_EQ(TurtleState.column, 30);
    EXPECT_EQ(TurtleState.heading, 0);
    EXPECT_EQ(TurtleState.pen_colour, 2);
}

double units_above(double value, int units) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) + static_cast<std::uint64_t>(units));
}

TEST(DegreeFunctions, QuadrantsAndReduction) {
    EXPECT_EQ(sin_degrees(360), 0.0);
    EXPECT_TRUE(std::signbit(sin_degrees(360)));
    EXPECT_EQ(cos_degrees(360), 1.0);
    EXPECT_EQ(sin_degrees(-30), -0.5);
    EXPECT_EQ(cos_degrees(400), units_above(0.77, 0));
    EXPECT_EQ(sin_degrees(150), 0.5);
    EXPECT_EQ(cos_degrees(150), -0.87);
    EXPECT_EQ(sin_degrees(200), -0.34);
    EXPECT_EQ(cos_degrees(200), -units_above(0.94, 1));
    EXPECT_EQ(sin_degrees(300), -0.87);
    EXPECT_EQ(cos_degrees(300), 0.5);
    EXPECT_EQ(sin_degrees(12), units_above(0.21, 2));
    EXPECT_EQ(cos_degrees(-17), units_above(0.96, 1));
    EXPECT_EQ(sin_degrees(32767), sin_degrees(32767 % 360));
    EXPECT_EQ(cos_degrees(-32768), cos_degrees(-32768 % 360 + 360));
}

// Each table entry is its angle's sine or cosine to two decimals, held as
// the nearest double except for the listed values stored one or two units above.
TEST(DegreeFunctions, TablesHoldTwoDecimalValues) {
    const std::pair<int, int> above[] = {{3, 1},  {12, 1}, {24, 1}, {31, 1}, {47, 1}, {48, 1},
                                         {57, 1}, {69, 1}, {81, 1}, {82, 1}, {83, 1}, {91, 1},
                                         {94, 1}, {95, 1}, {96, 1}, {21, 2}, {41, 2}, {71, 2}};
    const auto stored = [&](int hundredths) {
        double value = hundredths / 100.0;
        for (const auto& [h, units] : above) {
            if (h == hundredths) value = units_above(value, units);
        }
        return value;
    };
    const double pi = std::acos(-1.0);
    for (int a = 0; a <= 90; ++a) {
        const int sine = static_cast<int>(std::floor(std::sin(a * pi / 180) * 100 + 0.5));
        const int cosine = static_cast<int>(std::floor(std::cos(a * pi / 180) * 100 + 0.5));
        EXPECT_EQ(degree_tables::tables.sine[a], stored(sine)) << a;
        EXPECT_EQ(degree_tables::tables.cosine[a], stored(cosine)) << a;
        EXPECT_EQ(sin_degrees(static_cast<std::int16_t>(a)), degree_tables::tables.sine[a]);
        EXPECT_EQ(cos_degrees(static_cast<std::int16_t>(a)), degree_tables::tables.cosine[a]);
    }
    EXPECT_EQ(degree_tables::tables.sine[2], units_above(0.03, 1));
    EXPECT_EQ(degree_tables::tables.sine[79], 0.98);
    EXPECT_EQ(degree_tables::tables.sine[84], 0.99);
    EXPECT_EQ(degree_tables::tables.cosine[89], 0.02);
}

}  // namespace
