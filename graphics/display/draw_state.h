// draw_state.h - DrawState, the one record of drawing state the library shares.
//
// Public operations store their colour and bounds here; the internal pixel,
// line, fill and character routines read them back. Twenty 16-bit words, zero
// when the program starts, never reset by the library.
#pragma once

#include <cstdint>

struct DrawStateRecord {
    std::int16_t row_step;         // +1 or -1: row direction of the line being drawn
    std::uint16_t current_colour;  // the colour write_pixel draws
    std::uint16_t fill_colour;     // stroke characters' fill colour
    std::uint16_t col_span;        // column difference of the line being drawn
    std::int16_t col_from;         // span or box for fill_rows
    std::int16_t col_to;
    std::int16_t row_from;
    std::int16_t row_to;
    std::int16_t char_col;         // origin of a scaled or stroke character
    std::int16_t char_row;
    std::int16_t centre_col;       // ellipse centre, offsets, radius and ratios
    std::int16_t centre_row;
    std::uint16_t prev_x;
    std::uint16_t prev_y;
    std::int16_t radius;
    std::int16_t aspect_a;
    std::int16_t aspect_b;
    std::uint16_t char_font;       // small font of the scaled characters
    std::uint16_t dot_height;      // rows per dot of a scaled or stroke character
    std::uint16_t dot_width;       // columns per dot
};

static_assert(sizeof(DrawStateRecord) == 40, "DrawState is twenty 16-bit words");

extern DrawStateRecord DrawState;
