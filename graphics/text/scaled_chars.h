// scaled_chars.h - 8 x 8 characters enlarged to any size.
//
// draw_rom_char takes the glyph from the ROM's graphics character set at
// F000:FA6Eh, draw_scaled_char from one of the library's small fonts 0-2.
// Every set dot becomes a solid dot_width x dot_height block painted with
// fill_rows in the colour; clear dots leave the screen as it was. Codes
// 128-255 draw as 0-127. Dot sizes below 1 or another font draw nothing.
//
// The stroke (vector) font's draw_stroke_char is declared per build in the
// surface folder's stroke_char.h, since its argument order differs.
#pragma once

#include <cstdint>

void draw_rom_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t dot_width,
                   std::int16_t dot_height, std::int16_t colour);
void draw_scaled_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t dot_width,
                      std::int16_t dot_height, std::int16_t colour, std::int16_t font);
