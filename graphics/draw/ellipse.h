// ellipse.h - circles and ellipses with horizontal and vertical axes.
//
// draw_ellipse(row, column, radius, a, b, colour): the outline around the
// centre (row, column) with a horizontal semi-axis of `radius` columns and a
// vertical one of about radius x sqrt(a / b) rows; a = b gives a circle.
// Integer arithmetic in thousandths, four mirrored quarters, gaps between
// successive points filled so the outline is closed. Every point goes through
// clip_plot, so an ellipse may stand partly off the screen.
//
// Callers keep to radius >= 0, a and b >= 1, and a x 1000 / b and
// b x 1000 / a at most 32767; a radius of 0 draws the centre point. Other
// arguments draw nothing.
#pragma once

#include <cstdint>

void draw_ellipse(std::int16_t row, std::int16_t column, std::int16_t radius, std::int16_t aspect_a,
                  std::int16_t aspect_b, std::int16_t colour);
