/*
 * Draws 8 x 8 glyphs with each dot enlarged to a block. Both public functions first store origin,
 * dot size and colour in DrawState through begin_character; paint_glyph then moves a rectangle
 * across the cell in the same record and calls fill_rows for the set dots.
 */
#include "graphics/text/scaled_chars.h"

#include "graphics/display/draw_state.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/lines_internal.h"
#include "graphics/text/font_tables.h"
#include "pc/pc.h"

namespace {

// Paints the dots of one 8 x 8 glyph as blocks from DrawState's character origin.
void paint_glyph(const std::uint8_t glyph[8]) {
    DrawState.col_from = DrawState.char_col;
    DrawState.row_from = DrawState.char_row;
    for (int i = 0; i < 8; ++i) {
        // Both bounds are inclusive: row_from 10 with dot_height 3 gives row_to 12, and the next
        // glyph row starts at 13.
        DrawState.row_to = static_cast<std::int16_t>(DrawState.row_from + DrawState.dot_height - 1);
        for (int bit = 7; bit >= 0; --bit) {
            DrawState.col_to = static_cast<std::int16_t>(DrawState.col_from + DrawState.dot_width - 1);
            if (glyph[i] & (1u << bit)) fill_rows();
            // Clear dots advance too, which keeps the columns aligned. col_to is read after
            // fill_rows, so this relies on that call leaving it unchanged.
            DrawState.col_from = static_cast<std::int16_t>(DrawState.col_to + 1);
        }
        DrawState.col_from = DrawState.char_col;
        DrawState.row_from = static_cast<std::int16_t>(DrawState.row_to + 1);
    }
}

void begin_character(std::int16_t top, std::int16_t left, std::int16_t dot_width, std::int16_t dot_height,
                     std::int16_t colour) {
    DrawState.char_col = left;
    DrawState.char_row = top;
    DrawState.dot_width = static_cast<std::uint16_t>(dot_width);
    DrawState.dot_height = static_cast<std::uint16_t>(dot_height);
    DrawState.current_colour = static_cast<std::uint16_t>(colour);
}

}  // namespace

void draw_rom_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t dot_width,
                   std::int16_t dot_height, std::int16_t colour) {
    // Runs before the size check, so DrawState changes even when nothing is painted.
    begin_character(top, left, dot_width, dot_height, colour);
    if (dot_width < 1 || dot_height < 1) return;  // no dot size: nothing to paint
    std::uint8_t glyph[8];
    // Eight bytes per glyph, codes wrapped to 0-127: code 65 gives FA6Eh + 520 = FC76h.
    const std::uint16_t offset = static_cast<std::uint16_t>(0xFA6E + (code & 0x7F) * 8);
    for (int i = 0; i < 8; ++i) glyph[i] = pc::peek(0xF000, static_cast<std::uint16_t>(offset + i));
    paint_glyph(glyph);
}

void draw_scaled_char(std::int16_t code, std::int16_t top, std::int16_t left, std::int16_t dot_width,
                      std::int16_t dot_height, std::int16_t colour, std::int16_t font) {
    begin_character(top, left, dot_width, dot_height, colour);
    DrawState.char_font = static_cast<std::uint16_t>(font);
    if (dot_width < 1 || dot_height < 1 || font < 0 || font > 2) return;  // nothing defined to draw
    // The mask keeps the slot within 0-127, so code 200 draws slot 72.
    paint_glyph(small_fonts[font].glyphs[code & 0x7F]);
}
