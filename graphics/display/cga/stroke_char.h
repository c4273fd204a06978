// stroke_char.h - draw_stroke_char in this build: the column before the row.
//
// draw_stroke_char(code, column, row, horizontal factor, vertical factor,
// colour, fill colour) draws the stroke-font character with its origin at
// (row, column); the colours are kept by their low bytes. Codes 0-90 ("Z").
#pragma once

#include <cstdint>

void draw_stroke_char(std::int16_t code, std::int16_t column, std::int16_t row, std::int16_t horizontal,
                      std::int16_t vertical, std::int16_t colour, std::int16_t fill_colour);
