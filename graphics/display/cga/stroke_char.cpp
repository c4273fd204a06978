/*
 * Swaps the column-first arguments into the row-first order draw_stroke_glyph takes and cuts both
 * colours to their low bytes, so 0x0102 arrives as 2.
 */
#include "stroke_char.h"

#include "graphics/text/scaled_chars.h"
#include "graphics/text/scaled_chars_internal.h"

void draw_stroke_char(std::int16_t code, std::int16_t column, std::int16_t row, std::int16_t horizontal,
                      std::int16_t vertical, std::int16_t colour, std::int16_t fill_colour) {
    draw_stroke_glyph(code, row, column, horizontal, vertical, static_cast<std::uint16_t>(colour & 0xFF),
                      static_cast<std::uint16_t>(fill_colour & 0xFF));
}
