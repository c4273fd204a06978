// rotated_ellipse.h - ellipses whose axes are turned by an angle.
//
// draw_rotated_ellipse(row, column, angle, a, b, colour): the outline around
// the centre (row, column) with half-axis a along the columns and b along the
// rows before the turn, turned counter-clockwise on the screen by the angle
// rounded down to a multiple of 6 degrees. A polygon of 60 draw_line
// segments, 15 a quarter at 6-degree steps of the ellipse's parameter, from
// single-precision tables of sin and cos at 6-degree steps.
//
// Angles 0-95 cover every orientation; others are reduced into that range
// first. Nothing is clipped: the outline must lie on the screen.
#pragma once

#include <cstdint>

void draw_rotated_ellipse(std::int16_t row, std::int16_t column, std::int16_t angle, std::int16_t a,
                          std::int16_t b, std::int16_t colour);
