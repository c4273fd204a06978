// The turtle and the degree functions.
//
// turtle_forward forms its new position in the extended format: the product
// distance x sin (or cos) rounded to a 64-bit significand, then the sum, then
// truncated toward zero; the low 16 bits become the coordinate.
#include "graphics/turtle/turtle.h"

#include <cstdint>

#include "graphics/draw/lines.h"
#include "graphics/math/extended.h"
#include "graphics/turtle/degree_tables.h"

TurtleStateRecord TurtleState{};

namespace {

using degree_tables::tables;

// Into 0 to 360; 360 itself stays 360.
std::int16_t reduced(std::int16_t angle) {
    while (angle > 360) angle = static_cast<std::int16_t>(angle - 360);
    while (angle < 0) angle = static_cast<std::int16_t>(angle + 360);
    return angle;
}

std::int16_t truncated(Extended value) { return static_cast<std::int16_t>(value.truncated()); }

}  // namespace

// Folds the angle into the table's 0 to 90 degrees and takes the sign from the quadrant: 210 gives
// -sine[30], that is -0.5. The tests run in ascending order, so each relies on the ones before it
// having failed.
double sin_degrees(std::int16_t angle) {
    const std::int16_t a = reduced(angle);
    if (a <= 90) return tables.sine[a];
    if (a <= 180) return tables.sine[180 - a];
    if (a <= 270) return -tables.sine[a - 180];
    return -tables.sine[360 - a];
}

// The cosine is negative in the two middle quadrants: 120 gives -cosine[60], that is -0.5.
double cos_degrees(std::int16_t angle) {
    const std::int16_t a = reduced(angle);
    if (a <= 90) return tables.cosine[a];
    if (a <= 180) return -tables.cosine[180 - a];
    if (a <= 270) return -tables.cosine[a - 180];
    return tables.cosine[360 - a];
}

void turtle_color(std::int16_t colour) { TurtleState.pen_colour = colour; }

// The colour must be saved before it is cleared, or turtle_pen_down would have only 0 to restore.
void turtle_pen_up() {
    TurtleState.saved_colour = TurtleState.pen_colour;
    TurtleState.pen_colour = 0;
}

void turtle_pen_down() { TurtleState.pen_colour = TurtleState.saved_colour; }

// The sum is stored unreduced; sin_degrees and cos_degrees bring it into range when turtle_forward
// reads it.
void turtle_right(std::int16_t degrees) {
    TurtleState.heading = static_cast<std::int16_t>(TurtleState.heading + degrees);
}

void turtle_left(std::int16_t degrees) {
    TurtleState.heading = static_cast<std::int16_t>(TurtleState.heading - degrees);
}

void turtle_place(std::int16_t row, std::int16_t column) {
    TurtleState.row = row;
    TurtleState.column = column;
    TurtleState.heading = 0;
}

// From column 160, row 100 at heading 30, a distance of 50 gives 185 and 56.5, stored as 56. The
// fraction is lost on every call, so ten moves of 1 leave the column at 160 where one move of 10
// reaches 165.
void turtle_forward(std::int16_t distance) {
    const Extended along_columns = Extended(distance) * Extended(sin_degrees(TurtleState.heading));
    const std::int16_t new_column = truncated(Extended(TurtleState.column) + along_columns);
    const Extended along_rows = Extended(distance) * Extended(cos_degrees(TurtleState.heading));
    const std::int16_t new_row = truncated(Extended(TurtleState.row) - along_rows);
    draw_line(TurtleState.row, TurtleState.column, new_row, new_column, TurtleState.pen_colour);
    // The position changes only after draw_line has used the old one as the line's start.
    TurtleState.column = new_column;
    TurtleState.row = new_row;
}
