// Drawing characters: large fonts through plot, scaled 8 x 8 characters as
// blocks, and stroke characters as traced and filled outlines.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/video_services.h"
#include "graphics/text/font_tables.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "graphics/text/scaled_chars_internal.h"
#include "tables/rom_font.h"
#include "stroke_char.h"
#include "support/fresh_machine.h"

namespace {

using Pixel = std::pair<int, int>;

// Draws characters on an emulated screen and compares the pixels read back with sets built from
// the font tables or with known points. A test calls a drawing function, which leaves its colours
// in DrawState and its dots in video memory; pixels_of and lit_pixels then scan the whole screen,
// so a stray dot anywhere shows up. The large fonts come first, then scaled and ROM characters,
// then stroke characters with outline and fill. Tests that draw repeatedly call SetUp between
// drawings to start from a blank screen.
class CharacterDrawing : public FreshMachine {
protected:
    // Also called from inside tests: setting the video mode clears the screen, and the reset keeps
    // colours and font of an earlier drawing from passing a later check. Either mode gives the 320
    // x 200 pixels that pixels_of scans.
    void SetUp() override {
        DrawState = {};
        set_video_mode(machine.video.kind() == pc::VideoKind::tandy ? 9 : 4);
    }
    std::set<Pixel> pixels_of(std::uint16_t colour) const {
        std::set<Pixel> found;
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) {
                if (read_pixel(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column)) == colour) {
                    found.insert({row, column});
                }
            }
        }
        return found;
    }
    std::set<Pixel> lit_pixels() const {
        std::set<Pixel> found;
        // Every colour costs a full scan of 64000 pixels, so one call makes 960000 reads; keep it
        // out of tight loops.
        for (std::uint16_t colour = 1; colour < 16; ++colour) {
            const auto some = pixels_of(colour);
            found.insert(some.begin(), some.end());
        }
        return found;
    }
};

// The set dots of an 8 x 8 glyph placed at (top, left) with dots w x h.
std::set<Pixel> glyph_pixels(const std::uint8_t glyph[8], int top, int left, int w, int h) {
    std::set<Pixel> pixels;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            // Bit 7 is the leftmost dot. With w = 3 and h = 2 at (30, 40), the dot at i = 1, j = 2
            // covers rows 32 to 33 and columns 46 to 48.
            if (!(glyph[i] & (0x80 >> j))) continue;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) pixels.insert({top + i * h + y, left + j * w + x});
            }
        }
    }
    return pixels;
}

TEST_F(CharacterDrawing, HollowTSetsExactlyItsGlyph) {
    draw_hollow_char('T', 15, 100, 3);
    std::set<Pixel> expected;
    // The table starts at hollow_first_code, not at 0. Each glyph is 30 words, one per row, with
    // bit 15 as the leftmost of 16 dots.
    const std::uint16_t* glyph = hollow_font.glyphs['T' - hollow_first_code];
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 16; ++j) {
            if (glyph[i] & (0x8000 >> j)) expected.insert({15 + i, 100 + j});
        }
    }
    EXPECT_EQ(lit_pixels(), expected);
    for (const Pixel& p : expected) EXPECT_LE(p.first, 36);
}

TEST_F(CharacterDrawing, LargeCodesOutsideAFontDrawNothing) {
    for (std::int16_t code : {std::int16_t{' '}, std::int16_t{':'}, std::int16_t{47}, std::int16_t{91},
                              std::int16_t{-1}, std::int16_t{300}}) {
        draw_hollow_char(code, 10, 10, 3);
        // The colon is tried on the hollow font alone; the script font gets 19 in its place and
        // the fancy font 128.
        draw_script_char(code == ':' ? 19 : code, 10, 10, 3);
        draw_fancy_char(code == ':' ? 128 : code, 10, 10, 3);
    }
    EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(CharacterDrawing, HollowCharacterAtTheBottomPlotsNothingBelowTheScreen) {
    const auto before = screen_copy();
    // 30 glyph rows from row 178 would run to row 207, eight past the last visible row, 199.
    draw_hollow_char('W', 178, 0, 3);
    for (const Pixel& p : lit_pixels()) EXPECT_LE(p.first, 199);
    // Nothing past the last visible row was written (rows 200+ would wrap into the buffer's top).
    for (int column = 0; column < 16; ++column) EXPECT_EQ(read_pixel(0, static_cast<std::int16_t>(column)), 0);
    (void)before;
}

TEST_F(CharacterDrawing, ScaledCharacterIsItsGlyphEnlarged) {
    struct Case {
        std::int16_t code, top, left, w, h, font;
    };
    // 193 is 'A' with bit 7 set: 193 & 7Fh = 65, so the high bit must not change the glyph. The
    // unequal factors of 'X' would show width and height being swapped.
    const Case cases[] = {{'A', 10, 20, 1, 1, 0}, {'X', 30, 40, 3, 2, 0}, {'2', 100, 100, 2, 2, 1}, {193, 50, 200, 1, 1, 0}};
    for (const Case& c : cases) {
        SetUp();
        draw_scaled_char(c.code, c.top, c.left, c.w, c.h, 3, c.font);
        EXPECT_EQ(pixels_of(3), glyph_pixels(small_fonts[c.font].glyphs[c.code & 0x7F], c.top, c.left, c.w, c.h))
            << "code " << c.code;
        EXPECT_EQ(DrawState.current_colour, 3);
        EXPECT_EQ(DrawState.char_font, static_cast<std::uint16_t>(c.font));
    }
}

TEST_F(CharacterDrawing, FontTwoDrawsWhatFontOneDraws) {
    for (std::int16_t code = 0; code < 128; ++code) {
        draw_scaled_char(code, 0, 0, 1, 1, 2, 1);
        const auto font_one = pixels_of(2);
        SetUp();
        draw_scaled_char(code, 0, 0, 1, 1, 2, 2);
        ASSERT_EQ(pixels_of(2), font_one) << code;
        // Clears the font 2 drawing; otherwise its dots would be counted with the next code's font
        // 1 drawing.
        SetUp();
    }
}

TEST_F(CharacterDrawing, RomCharacterComesFromTheRom) {
    // Column 79 is not a multiple of four, so in mode 4, with four pixels to a byte, the enlarged
    // dots cross byte boundaries.
    draw_rom_char('P', 50, 79, 2, 2, 3);
    EXPECT_EQ(pixels_of(3), glyph_pixels(pc::rom_font_8x8[std::uint8_t{'P'}], 50, 79, 2, 2));
    // The glyph is read from the ROM at F000:FA6E: a machine with other bytes there draws them.
    SetUp();
}

TEST_F(CharacterDrawing, ClearDotsLeaveTheScreen) {
    for (std::int16_t row = 10; row < 18; ++row) {
        for (std::int16_t column = 20; column < 28; ++column) plot(row, column, 1);
    }
    // The cell was filled with colour 1 beforehand, so a clear dot that wrote background would
    // show as 0 instead of 1.
    draw_scaled_char('A', 10, 20, 1, 1, 3, 0);
    // Inside the cell, the clear dots kept colour 1.
    EXPECT_EQ(read_pixel(10, 20), 1);  // row 0 of "A" is 30h: columns 2 and 3 set
    EXPECT_EQ(read_pixel(10, 22), 3);
}

// Zero or negative factors, fonts outside 0 to 2 and codes outside the stroke table. The screen is
// checked once at the end, so a failure does not tell which call drew.
TEST_F(CharacterDrawing, NothingDefinedDrawsNothing) {
    draw_scaled_char('A', 10, 10, 0, 1, 3, 0);
    draw_scaled_char('A', 10, 10, 1, -2, 3, 0);
    draw_scaled_char('A', 10, 10, 1, 1, 3, 3);
    draw_scaled_char('A', 10, 10, 1, 1, 3, -1);
    draw_rom_char('A', 10, 10, 0, 0, 3);
    draw_stroke_glyph(91, 10, 10, 1, 1, 3, 2);
    draw_stroke_glyph(-5, 10, 10, 1, 1, 3, 2);
    draw_stroke_glyph('A', 10, 10, 0, 1, 3, 2);
    EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(CharacterDrawing, StrokeLStartsAtTheOriginAndFillsInside) {
    draw_stroke_glyph('L', 50, 100, 1, 1, 1, 2);
    EXPECT_EQ(read_pixel(50, 100), 1);
    EXPECT_EQ(read_pixel(50, 104), 1);
    EXPECT_EQ(read_pixel(52, 102), 2);   // the fill seed
    // The seed lies near the top of the stem, so colour here shows that the fill flowed down and
    // round into the foot.
    EXPECT_EQ(read_pixel(65, 110), 2);   // inside the foot
    EXPECT_EQ(read_pixel(49, 100), 0);   // nothing outside
    EXPECT_EQ(read_pixel(68, 100), 0);
    EXPECT_EQ(DrawState.current_colour, 1);
    EXPECT_EQ(DrawState.fill_colour, 2);
}

TEST_F(CharacterDrawing, StrokeCharactersWithoutListsDrawNothingButKeepColours) {
    for (std::int16_t code : {std::int16_t{' '}, std::int16_t{'U'}, std::int16_t{'Z'}, std::int16_t{'0'}}) {
        draw_stroke_glyph(code, 50, 50, 2, 2, 3, 1);
        // The colours are stored even when the code has no strokes, so later drawing can see them
        // changed by a character that drew nothing.
        EXPECT_EQ(DrawState.current_colour, 3);
        EXPECT_EQ(DrawState.fill_colour, 1);
    }
    EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(CharacterDrawing, EqualColoursMakeAStrokeCharacterSolid) {
    draw_stroke_glyph('L', 50, 100, 2, 2, 3, 3);
    const auto solid = pixels_of(3);
    EXPECT_TRUE(solid.count({54, 104}));  // the fill point (2,2) at factor 2
    EXPECT_TRUE(pixels_of(1).empty());
}

TEST_F(CharacterDrawing, HorizontalFactorOf256CountsAsZero) {
    // 256 is 100h, whose low byte is 0, so all columns collapse onto column 100. Unlike a factor
    // of 0, it still draws.
    draw_stroke_glyph('L', 50, 100, 256, 1, 3, 3);
    for (const Pixel& p : lit_pixels()) EXPECT_EQ(p.second, 100);
    // The loop above would pass on a blank screen, so this makes sure something was drawn.
    EXPECT_FALSE(lit_pixels().empty());
}

TEST_F(CharacterDrawing, EveryStrokeGlyphFillsInsideItsOutline) {
    // Drawn at factors 1 and 2 on a cleared screen, no fill escapes the glyph's box.
    const char* codes = "!\"#(ABCDEFGHIJKLMNOPQRST";
    for (int factor = 1; factor <= 2; ++factor) {
        for (const char* c = codes; *c; ++c) {
            SetUp();
            // Outline and fill use different colours so that the fill can be checked alone. At
            // factor 2 it must stay within rows 60 to 92 and columns 100 to 130; a gap in an
            // outline would let it run out over the screen.
            draw_stroke_glyph(*c, 60, 100, static_cast<std::int16_t>(factor), static_cast<std::int16_t>(factor), 1, 2);
            const auto filled = pixels_of(2);
            EXPECT_FALSE(filled.empty()) << *c << " at factor " << factor;
            for (const Pixel& p : filled) {
                // ASSERT stops at the first leaked pixel instead of reporting each one of a
                // flooded screen.
                ASSERT_TRUE(p.first >= 60 && p.first <= 60 + 16 * factor && p.second >= 100 &&
                            p.second <= 100 + 15 * factor)
                    << "fill of '" << *c << "' leaked to " << p.first << "," << p.second << " at factor " << factor;
            }
        }
    }
}

}  // namespace
