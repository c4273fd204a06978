// Tests of the 8 x 8 code page 437 character set: exact shapes of a few
// characteristic glyphs, and properties that the whole table must keep when
// its pictures are edited (box pieces that join, descenders, arrow directions).

#include "tables/rom_font.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <string>

namespace {

using Glyph = std::array<std::uint8_t, 8>;

Glyph glyph_of(int code) {
    Glyph g{};
    for (int row = 0; row < 8; ++row) g[row] = pc::rom_font_8x8[code][row];
    return g;
}

int dots(const Glyph& g) {
    int n = 0;
    for (std::uint8_t row : g) n += std::popcount(row);
    return n;
}

// Bits 7..0 of the result are rows 0..7 of one column (7 the leftmost).
std::uint8_t column_of(const Glyph& g, int column) {
    std::uint8_t bits = 0;
    for (int row = 0; row < 8; ++row) {
        if (g[row] & (0x80u >> column)) bits = static_cast<std::uint8_t>(bits | (0x80u >> row));
    }
    return bits;
}

TEST(RomFont, CharacteristicGlyphs) {
    struct Case {
        int code;
        Glyph bytes;
    };
    const Case cases[] = {
        {0x00, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // blank
        {0x01, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},  // ☺
        {0x20, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // space
        {0x30, {0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00}},  // 0, slashed
        {0x41, {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},  // A
        {0x61, {0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00}},  // a
        {0x6C, {0x70, 0x30, 0x30, 0x30, 0x30, 0x30, 0x78, 0x00}},  // l, no tail
        {0x7C, {0x18, 0x18, 0x18, 0x00, 0x18, 0x18, 0x18, 0x00}},  // |, broken
        {0xB3, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},  // │
        {0xC4, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},  // ─
        {0xC5, {0x18, 0x18, 0x18, 0x18, 0xFF, 0x18, 0x18, 0x18}},  // ┼
        {0xC9, {0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36}},  // ╔
        {0xCE, {0x36, 0x36, 0xF7, 0x00, 0xF7, 0x36, 0x36, 0x36}},  // ╬
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // █
        {0xDC, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // ▄
        {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // ▌
        {0xDE, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},  // ▐
        {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},  // ▀
        {0xFF, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // no-break space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_of(c.code), c.bytes) << "code 0x" << std::hex << c.code;
    }
}

TEST(RomFont, EveryOtherCodeHasItsOwnVisibleGlyph) {
    std::set<Glyph> seen;
    for (int code = 0; code < 256; ++code) {
        if (code == 0x00 || code == 0x20 || code == 0xFF) continue;
        const Glyph g = glyph_of(code);
        EXPECT_GT(dots(g), 0) << "code 0x" << std::hex << code << " is blank";
        EXPECT_TRUE(seen.insert(g).second) << "code 0x" << std::hex << code << " repeats a glyph";
    }
}

// Each box piece's arms must meet its neighbours' at the cell edges: a single
// line leaves the cell on row 4 or columns 3-4, a double line on rows 2 and 4
// or columns 2-3 and 5-6, and a side without an arm stays clear.
TEST(RomFont, BoxDrawingPiecesJoinAtTheCellEdges) {
    enum Arm { none = 0, single = 1, twin = 2 };
    struct Piece {
        int code;
        Arm up, down, left, right;
    };
    const Piece pieces[] = {
        {0xB3, single, single, none, none},     {0xB4, single, single, single, none},
        {0xB5, single, single, twin, none},     {0xB6, twin, twin, single, none},
        {0xB7, none, twin, single, none},       {0xB8, none, single, twin, none},
        {0xB9, twin, twin, twin, none},         {0xBA, twin, twin, none, none},
        {0xBB, none, twin, twin, none},         {0xBC, twin, none, twin, none},
        {0xBD, twin, none, single, none},       {0xBE, single, none, twin, none},
        {0xBF, none, single, single, none},     {0xC0, single, none, none, single},
        {0xC1, single, none, single, single},   {0xC2, none, single, single, single},
        {0xC3, single, single, none, single},   {0xC4, none, none, single, single},
        {0xC5, single, single, single, single}, {0xC6, single, single, none, twin},
        {0xC7, twin, twin, none, single},       {0xC8, twin, none, none, twin},
        {0xC9, none, twin, none, twin},         {0xCA, twin, none, twin, twin},
        {0xCB, none, twin, twin, twin},         {0xCC, twin, twin, none, twin},
        {0xCD, none, none, twin, twin},         {0xCE, twin, twin, twin, twin},
        {0xCF, single, none, twin, twin},       {0xD0, twin, none, single, single},
        {0xD1, none, single, twin, twin},       {0xD2, none, twin, single, single},
        {0xD3, twin, none, none, single},       {0xD4, single, none, none, twin},
        {0xD5, none, single, none, twin},       {0xD6, none, twin, none, single},
        {0xD7, twin, twin, single, single},     {0xD8, single, single, twin, twin},
        {0xD9, single, none, single, none},     {0xDA, none, single, none, single},
    };
    const std::uint8_t vertical_edge[] = {0x00, 0x18, 0x36};    // top or bottom row
    const std::uint8_t horizontal_edge[] = {0x00, 0x08, 0x28};  // left or right column
    for (const Piece& p : pieces) {
        const Glyph g = glyph_of(p.code);
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << p.code);
        EXPECT_EQ(g[0], vertical_edge[p.up]);
        EXPECT_EQ(g[7], vertical_edge[p.down]);
        EXPECT_EQ(column_of(g, 0), horizontal_edge[p.left]);
        EXPECT_EQ(column_of(g, 7), horizontal_edge[p.right]);
    }
}

TEST(RomFont, OnlyDescendersReachTheBottomRow) {
    const std::string descenders = "gjpqy";
    for (int code = 0x21; code <= 0x7E; ++code) {
        const bool is_letter_or_digit = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                                        (code >= 'a' && code <= 'z');
        if (!is_letter_or_digit) continue;
        const bool descends = descenders.find(static_cast<char>(code)) != std::string::npos;
        EXPECT_EQ(pc::rom_font_8x8[code][7] != 0, descends) << "'" << static_cast<char>(code) << "'";
    }
}

// Compares the dots in the two halves of the cell across the direction a
// shape points: an arrow's head outweighs its shaft, so the heavier half is
// the one it points to; a triangle's base outweighs its tip, so there it is
// the other half.
TEST(RomFont, ArrowsAndTrianglesPointTheirWay) {
    enum Direction { up, down, left, right };
    struct Case {
        int code;
        Direction points;
        bool arrow;
    };
    const Case cases[] = {
        {0x18, up, true},   {0x19, down, true},  {0x1A, right, true},  {0x1B, left, true},   // ↑ ↓ → ←
        {0x1E, up, false},  {0x1F, down, false}, {0x10, right, false}, {0x11, left, false},  // ▲ ▼ ► ◄
    };
    for (const Case& c : cases) {
        const Glyph g = glyph_of(c.code);
        int top = 0, bottom = 0, left_half = 0, right_half = 0;
        for (int row = 0; row < 8; ++row) {
            (row < 4 ? top : bottom) += std::popcount(g[row]);
            left_half += std::popcount(static_cast<unsigned>(g[row] & 0xF0u));
            right_half += std::popcount(static_cast<unsigned>(g[row] & 0x0Fu));
        }
        int toward = 0, away = 0;
        switch (c.points) {
            case up: toward = top, away = bottom; break;
            case down: toward = bottom, away = top; break;
            case left: toward = left_half, away = right_half; break;
            case right: toward = right_half, away = left_half; break;
        }
        if (c.arrow) {
            EXPECT_GT(toward, away) << "code 0x" << std::hex << c.code;
        } else {
            EXPECT_LT(toward, away) << "code 0x" << std::hex << c.code;
        }
    }
}

TEST(RomFont, ShadesDarkenInOrder) {
    EXPECT_LT(dots(glyph_of(0xB0)), dots(glyph_of(0xB1)));  // ░ ▒
    EXPECT_LT(dots(glyph_of(0xB1)), dots(glyph_of(0xB2)));  // ▒ ▓
    EXPECT_LT(dots(glyph_of(0xB2)), dots(glyph_of(0xDB)));  // ▓ █
}

}  // namespace
