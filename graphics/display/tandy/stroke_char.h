// stroke_char.h - draw_stroke_char in this build: the row before the column.
//
// draw_stroke_char(code, row, column, horizontal factor, vertical factor,
// colour, fill colour) draws the stroke-font character with its origin at
// (row, column), in the order draw_rom_char and draw_scaled_char take; the
// colours are kept as whole words. Codes 0-90 ("Z").
#pragma once

#include <cstdint>

void draw_stroke_char(std::int16_t code, std::int16_t row, std::int16_t column, std::int16_t horizontal,
                      std::int16_t vertical, std::int16_t colour, std::int16_t fill_colour);
