// turtle.h - turtle graphics and table-driven degree trigonometry.
//
// One turtle: a position (row 0 at the top), a heading in whole degrees
// (0 up, 90 right, growing clockwise on the screen) and a pen colour. Every
// turtle_forward draws a line with draw_line from the old position to the
// new one, whatever the pen colour; the pen is "up" when its colour is 0.
//
//   turtle_color(2); turtle_right(90); turtle_forward(50);  // a line to the right
//
// sin_degrees and cos_degrees read two-decimal tables of whole degrees.
#pragma once

#include <cstdint>

struct TurtleStateRecord {
    std::int16_t column = 160;
    std::int16_t row = 100;
    std::int16_t heading = 0;       // degrees as set, not reduced to 0-359
    std::int16_t pen_colour = 0;    // colour of the lines turtle_forward draws
    std::int16_t saved_colour = 0;  // pen colour put aside by turtle_pen_up
};

// The turtle; it starts in the middle of the screen, facing up, pen colour 0.
extern TurtleStateRecord TurtleState;

// The sine and cosine of a whole number of degrees, from the tables.
double sin_degrees(std::int16_t angle);
double cos_degrees(std::int16_t angle);

void turtle_color(std::int16_t colour);
void turtle_pen_up();    // saved colour := pen colour; pen colour := 0
void turtle_pen_down();  // pen colour := saved colour
void turtle_right(std::int16_t degrees);
void turtle_left(std::int16_t degrees);
void turtle_place(std::int16_t row, std::int16_t column);  // also faces the turtle up
void turtle_forward(std::int16_t distance);               // negative: backward
