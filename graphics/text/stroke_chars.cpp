// The stroke font drawn: outlines traced in the colour, parts filled in the fill colour.
#include "graphics/display/draw_state.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/flood_fill_internal.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/lines_internal.h"
#include "graphics/text/font_tables.h"
#include "graphics/text/scaled_chars.h"
#include "graphics/text/scaled_chars_internal.h"

void draw_stroke_glyph(std::int16_t code, std::int16_t row, std::int16_t column, std::int16_t horizontal,
                       std::int16_t vertical, std::uint16_t colour, std::uint16_t fill_colour) {
    DrawState.char_col = column;
    DrawState.char_row = row;
    DrawState.dot_width = static_cast<std::uint16_t>(horizontal);
    DrawState.dot_height = static_cast<std::uint16_t>(vertical);
    DrawState.current_colour = colour;
    DrawState.fill_colour = fill_colour;
    // Codes past "Z" have no list, and a factor below 1 has no meaning: draw nothing.
    if (code < 0 || code >= static_cast<std::int16_t>(stroke_codes) || horizontal < 1 || vertical < 1) return;

    // The current point starts at the origin.
    DrawState.col_to = column;
    DrawState.row_to = row;
    const std::uint8_t h = static_cast<std::uint8_t>(horizontal & 0xFF);
    const std::uint8_t v = static_cast<std::uint8_t>(vertical & 0xFF);
    for (const std::uint8_t* record = stroke_font[code]; record[0] != stroke_end; record += 3) {
        DrawState.col_from = DrawState.col_to;
        DrawState.row_from = DrawState.row_to;
        DrawState.col_to = static_cast<std::int16_t>(static_cast<std::uint16_t>(record[1] * h) + DrawState.char_col);
        DrawState.row_to = static_cast<std::int16_t>(static_cast<std::uint16_t>(record[2] * v) + DrawState.char_row);
        switch (record[0]) {
            case stroke_move: break;
            case stroke_fill_at: {
                // The fill uses the span fields; the current and previous points survive it.
                const std::int16_t col_from = DrawState.col_from, col_to = DrawState.col_to;
                const std::int16_t row_from = DrawState.row_from, row_to = DrawState.row_to;
                stroke_fill(row_to, col_to);
                DrawState.col_from = col_from;
                DrawState.col_to = col_to;
                DrawState.row_from = row_from;
                DrawState.row_to = row_to;
                break;
            }
            default: trace_line(DrawState.row_from, DrawState.col_from, DrawState.row_to, DrawState.col_to); break;
        }
    }
}
