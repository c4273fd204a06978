// glyph_picture.h - turns text pictures of glyphs into the bit rows the fonts store.
//
// Every bitmap font of the library is written as text pictures: one string per
// glyph row, '#' for a set dot and '.' for a clear one, leftmost column first.
// The helpers below convert the pictures at compile time, so the tables are
// constant data and a malformed picture (wrong width, stray character, a code
// given twice or outside the font) stops the build.
//
//   constinit const LargeFontTable<43> hollow_font =
//       make_large_font<43>(48, hollow_pictures);
//
// Depends on <cstdint> only; usable in freestanding code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyph_picture {

// Never defined: reaching it in a constant expression makes the build fail
// with a message that points at the offending call.
void picture_is_malformed();

// The bits of one picture row, its leftmost character in the highest of
// `width` bits.
constexpr std::uint32_t row_bits(const char* row, int width) {
    std::uint32_t bits = 0;
    for (int i = 0; i < width; ++i) {
        const char c = row[i];
        if (c != '#' && c != '.') picture_is_malformed();
        bits = (bits << 1) | (c == '#' ? 1u : 0u);
    }
    if (row[width] != '\0') picture_is_malformed();
    return bits;
}

}  // namespace glyph_picture

// A 16 x 30 glyph of the large display fonts.
struct LargeGlyphPicture {
    std::uint8_t code;
    const char* rows[30];
};

// A large font: `Slots` glyphs of 30 rows; bit 15 of a row is the leftmost column.
template <std::size_t Slots>
struct LargeFontTable {
    std::uint16_t glyphs[Slots][30];
};

template <std::size_t Slots, std::size_t N>
constexpr LargeFontTable<Slots> make_large_font(std::uint16_t first_code,
                                                const LargeGlyphPicture (&pictures)[N]) {
    LargeFontTable<Slots> table{};
    bool seen[Slots]{};
    for (const LargeGlyphPicture& picture : pictures) {
        if (picture.code < first_code || static_cast<std::size_t>(picture.code - first_code) >= Slots) {
            glyph_picture::picture_is_malformed();
        }
        const std::size_t slot = picture.code - first_code;
        if (seen[slot]) glyph_picture::picture_is_malformed();
        seen[slot] = true;
        for (int row = 0; row < 30; ++row) {
            table.glyphs[slot][row] =
                static_cast<std::uint16_t>(glyph_picture::row_bits(picture.rows[row], 16));
        }
    }
    return table;
}

// An 8 x 8 glyph: the ROM character set and the small fonts.
struct SmallGlyphPicture {
    std::uint8_t code;
    const char* rows[8];
};

// 256 glyph slots of 8 bytes, top row first, bit 7 the leftmost column.
struct SmallFontTable {
    std::uint8_t glyphs[256][8];
};

template <std::size_t N>
constexpr SmallFontTable make_small_font(const SmallGlyphPicture (&pictures)[N]) {
    SmallFontTable table{};
    bool seen[256]{};
    for (const SmallGlyphPicture& picture : pictures) {
        if (seen[picture.code]) glyph_picture::picture_is_malformed();
        seen[picture.code] = true;
        for (int row = 0; row < 8; ++row) {
            table.glyphs[picture.code][row] =
                static_cast<std::uint8_t>(glyph_picture::row_bits(picture.rows[row], 8));
        }
    }
    return table;
}
