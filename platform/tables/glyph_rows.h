// glyph_rows.h - turns 8 x 8 text pictures into glyph bytes at compile time.
//
// A picture is eight strings of eight characters, the top row first: '#' is a
// set dot, '.' a clear one. Each row becomes one byte with bit 7 as the
// leftmost column. The conversion is consteval, so a malformed picture (a row
// that is not eight characters of '#' and '.', or a missing row) stops the
// build with an error naming malformed_glyph_picture.
#pragma once

#include <cstdint>

namespace pc::glyph_rows {

struct Picture8x8 {
    const char* rows[8];
};

// Declared, never defined and not constexpr: reaching it while the compiler
// evaluates a picture makes that evaluation, and so the build, fail.
void malformed_glyph_picture();

consteval std::uint8_t row_byte(const char* row) {
    if (row == nullptr) malformed_glyph_picture();  // fewer than eight rows
    std::uint8_t bits = 0;
    for (int column = 0; column < 8; ++column) {
        const char dot = row[column];
        if (dot == '#') {
            bits = static_cast<std::uint8_t>(bits | (0x80u >> column));
        } else if (dot != '.') {
            malformed_glyph_picture();  // another character, or a short row
        }
    }
    if (row[8] != '\0') malformed_glyph_picture();  // a long row
    return bits;
}

}  // namespace pc::glyph_rows
