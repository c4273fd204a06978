/*
 * Draws one display-font character by plotting the set bits of its glyph rows. The three public
 * functions differ only in the table and first code they pass to one shared template, which takes
 * its range limit from the table's type.
 */
#include "graphics/text/large_fonts.h"

#include "graphics/display/pixels.h"
#include "graphics/text/font_tables.h"

namespace {

// Scans the whole 16 x 30 cell, top row first and left to right.
template <std::size_t Slots>
void draw_large_char(const LargeFontTable<Slots>& font, std::uint16_t first_code, std::int16_t code,
                     std::int16_t top, std::int16_t left, std::int16_t colour) {
    // Worked out as a signed int so that a code below the font goes negative: 32 in the hollow
    // font gives 32 - 48 = -16 and is rejected.
    const int slot = code - static_cast<int>(first_code);
    if (slot < 0 || slot >= static_cast<int>(Slots)) return;  // not in this font: nothing to draw
    const std::uint16_t* glyph = font.glyphs[slot];
    for (int i = 0; i < 30; ++i) {
        const std::uint16_t word = glyph[i];
        for (int j = 0; j < 16; ++j) {
            // j = 0 tests bit 15, the leftmost column.
            if (word & (0x8000u >> j)) {
                plot(static_cast<std::int16_t>(top + i), static_cast<std::int16_t>(left + j), colour);
            }
        }
    }
}

}  // namespace

void draw_hollow_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t colour) {
    draw_large_char(hollow_font, hollow_first_code, code, top, left, colour);
}

void draw_script_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t colour) {
    draw_large_char(script_font, script_first_code, code, top, left, colour);
}

void draw_fancy_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t colour) {
    draw_large_char(fancy_font, fancy_first_code, code, top, left, colour);
}
