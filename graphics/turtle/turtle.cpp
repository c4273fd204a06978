// The turtle and the degree functions.
//
// turtle_forward forms its new position in the 80-bit extended format: the
// product distance x sin (or cos) rounded to extended, then the sum, then
// truncated toward zero; the low 16 bits become the coordinate.
#include "graphics/turtle/turtle.h"

#include <cfloat>
#include <cstdint>

#include "graphics/draw/lines.h"
#include "graphics/turtle/degree_tables.h"

static_assert(LDBL_MANT_DIG == 64, "turtle_forward computes in the x87 80-bit extended format");

TurtleStateRecord TurtleState{};

namespace {

using degree_tables::tables;

// Into 0 to 360; 360 itself stays 360.
std::int16_t reduced(std::int16_t angle) {
    while (angle > 360) angle = static_cast<std::int16_t>(angle - 360);
    while (angle < 0) angle = static_cast<std::int16_t>(angle + 360);
    return angle;
}

std::int16_t truncated(long double value) { return static_cast<std::int16_t>(static_cast<std::int64_t>(value)); }

}  // namespace

double sin_degrees(std::int16_t angle) {
    const std::int16_t a = reduced(angle);
    if (a <= 90) return tables.sine[a];
    if (a <= 180) return tables.sine[180 - a];
    if (a <= 270) return -tables.sine[a - 180];
    return -tables.sine[360 - a];
}

double cos_degrees(std::int16_t angle) {
    const std::int16_t a = reduced(angle);
    if (a <= 90) return tables.cosine[a];
    if (a <= 180) return -tables.cosine[180 - a];
    if (a <= 270) return -tables.cosine[a - 180];
    return tables.cosine[360 - a];
}

void turtle_color(std::int16_t colour) { TurtleState.pen_colour = colour; }

void turtle_pen_up() {
    TurtleState.saved_colour = TurtleState.pen_colour;
    TurtleState.pen_colour = 0;
}

void turtle_pen_down() { TurtleState.pen_colour = TurtleState.saved_colour; }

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

void turtle_forward(std::int16_t distance) {
    const long double along_columns = static_cast<long double>(distance) * sin_degrees(TurtleState.heading);
    const std::int16_t new_column = truncated(static_cast<long double>(TurtleState.column) + along_columns);
    const long double along_rows = static_cast<long double>(distance) * cos_degrees(TurtleState.heading);
    const std::int16_t new_row = truncated(static_cast<long double>(TurtleState.row) - along_rows);
    draw_line(TurtleState.row, TurtleState.column, new_row, new_column, TurtleState.pen_colour);
    TurtleState.column = new_column;
    TurtleState.row = new_row;
}
