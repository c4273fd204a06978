// large_fonts.h - the three 16 x 30 display fonts: hollow, script and fancy.
//
// Each draws one character with its top-left corner at (top, left), setting
// the glyph's dots through plot in the colour (in the Tandy build combined
// with the screen by exclusive-or, as plot there is) and leaving every clear
// dot as it was. The caller spaces the characters. Codes outside a font draw nothing.
//
//   draw_fancy_char('T', 10, 9, 3);
#pragma once

#include <cstdint>

void draw_hollow_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t colour);
void draw_script_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t colour);
void draw_fancy_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t colour);
