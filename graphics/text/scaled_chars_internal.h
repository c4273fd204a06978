// scaled_chars_internal.h - the stroke font's drawing, shared by the builds'
// draw_stroke_char (declared per build in the surface folder's stroke_char.h).
#pragma once

#include <cstdint>

// The stroke glyph of `code` with its origin at (row, column), both factors
// applied, lines in `colour` and filled parts in `fill_colour` (stored in
// DrawState as given).
void draw_stroke_glyph(std::int16_t code, std::int16_t row, std::int16_t column, std::int16_t horizontal,
                       std::int16_t vertical, std::uint16_t colour, std::uint16_t fill_colour);
