// font_tables.h - the constant glyph tables of the library's own fonts.
//
// Large display fonts: 30 glyph rows of 16 bits per glyph, indexed by
// (code - first code). Small fonts: three 8 x 8 fonts of 256 slots (only slots
// 0-127 are ever read). Stroke font: for each code 0-90 a list of 3-byte
// records (command, x, y) ended by a single FFh byte.
// Each table lives in its own source file as text pictures or stroke records.
#pragma once

#include <cstdint>

#include "graphics/text/glyph_picture.h"

inline constexpr std::uint16_t hollow_first_code = 48;   // "0"
inline constexpr std::uint16_t hollow_slots = 43;        // codes 48 to 90
inline constexpr std::uint16_t script_first_code = 20;
inline constexpr std::uint16_t script_slots = 108;       // codes 20 to 127
inline constexpr std::uint16_t fancy_first_code = 20;
inline constexpr std::uint16_t fancy_slots = 108;        // codes 20 to 127

extern const LargeFontTable<hollow_slots> hollow_font;
extern const LargeFontTable<script_slots> script_font;
extern const LargeFontTable<fancy_slots> fancy_font;

// Small fonts 0, 1 and 2 (font 2 is font 1 byte for byte).
extern const SmallFontTable small_fonts[3];

// Stroke font commands.
inline constexpr std::uint8_t stroke_move = 0x75;  // "u": move without drawing
inline constexpr std::uint8_t stroke_fill_at = 0x66;  // "f": fill around the point
inline constexpr std::uint8_t stroke_draw = 0x64;  // "d": line from the previous point
inline constexpr std::uint8_t stroke_end = 0xFF;

inline constexpr std::uint16_t stroke_codes = 91;  // codes 0 to 90 ("Z")
// stroke_font[code] points at the code's record list, ended by stroke_end.
extern const std::uint8_t* const stroke_font[stroke_codes];
