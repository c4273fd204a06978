// The fancy font table: which codes have glyphs, the two punctuation glyphs
// dot for dot, the rows the glyphs may use, and the demonstration's titles
// set without two letters sharing a dot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "graphics/text/font_tables.h"

namespace {

// Checks fancy_font straight from its table, with no drawing code involved. Each glyph is read as
// 30 rows of 16 dots, where bit 0x8000 is the leftmost column. The tests reach the rows through
// glyph(), and the two row finders reduce a glyph to its first and last inked row.
constexpr std::string_view drawn_characters =
    ",.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view tailed_characters = "PQYghjpqy";

// The code is not range-checked, so callers must stay within the fancy_slots codes that start at
// fancy_first_code.
const std::uint16_t* glyph(int code) { return fancy_font.glyphs[code - fancy_first_code]; }

int top_row(int code) {
    for (int row = 0; row < 30; ++row) {
        if (glyph(code)[row] != 0) return row;
    }
    // A blank glyph gives -1, which is how the first test tells an empty slot from a drawn one.
    return -1;
}

int bottom_row(int code) {
    for (int row = 29; row >= 0; --row) {
        if (glyph(code)[row] != 0) return row;
    }
    return -1;
}

TEST(FancyFont, OnlyPunctuationDigitsAndLettersHaveGlyphs) {
    for (int code = fancy_first_code; code < fancy_first_code + fancy_slots; ++code) {
        const bool listed = drawn_characters.find(static_cast<char>(code)) != std::string_view::npos;
        EXPECT_EQ(top_row(code) >= 0, listed) << "code " << code;
    }
}

TEST(FancyFont, FullStopAndCommaMatchTheirDotPatterns) {
    struct Case {
        char code;
        std::uint16_t rows_from_19[7];
    };
    const Case cases[] = {
        {'.', {0x1000, 0x3800, 0x1000, 0, 0, 0, 0}},
        {',', {0x1000, 0x3800, 0x1000, 0x0800, 0x0800, 0x1000, 0x2000}},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < 30; ++row) {
            // Rows outside 19 to 25 must be blank, so a stray dot anywhere in the cell fails too.
            const std::uint16_t expected = row >= 19 && row < 26 ? c.rows_from_19[row - 19] : 0;
            EXPECT_EQ(glyph(c.code)[row], expected) << "'" << c.code << "' row " << row;
        }
    }
}

TEST(FancyFont, OnlyTailsAndTheCommaReachBelowTheBaseline) {
    for (const char c : drawn_characters) {
        const int bottom = bottom_row(c);
        if (c == ',') {
            EXPECT_EQ(bottom, 25);
        } else if (tailed_characters.find(c) != std::string_view::npos) {
            EXPECT_GE(bottom, 27) << c;
            EXPECT_LE(bottom, 29) << c;
        } else {
            // The full stop lands here as well: its three rows from 19 end on row 21.
            EXPECT_EQ(bottom, 21) << c;
        }
    }
}

TEST(FancyFont, CapitalsAndDigitsStartAtTheTopSmallLettersByRowEight) {
    for (const char c : drawn_characters) {
        if (c >= 'a' && c <= 'z') {
            EXPECT_LE(top_row(c), 8) << c;
        } else if (c != ',' && c != '.') {
            EXPECT_EQ(top_row(c), 0) << c;
        }
    }
}

// The Tandy build plots by exclusive-or, so two letters sharing a dot would
// punch a hole in the title; the last letter must also stay on the screen.
TEST(FancyFont, DemonstrationTitlesSetWithoutLettersOverlapping) {
    constexpr std::string_view title = "TalvaneSoftware";
    // Left edge of each of the 15 letters, one layout per line. A letter at 304 may use all 16
    // columns, since 304 + 15 = 319.
    const int layouts[][15] = {
        {9, 34, 54, 69, 89, 109, 129, 159, 179, 199, 214, 229, 249, 269, 289},
        {9, 34, 54, 74, 94, 114, 134, 164, 184, 204, 224, 244, 264, 284, 304},
        {9, 34, 54, 69, 89, 109, 129, 164, 184, 204, 219, 234, 254, 274, 294},
    };
    for (const auto& left : layouts) {
        for (std::size_t i = 0; i < title.size(); ++i) {
            for (int row = 0; row < 30; ++row) {
                const std::uint32_t dots = glyph(title[i])[row];
                if (dots == 0) continue;
                // Ends only because blank rows were skipped above. For 0x1000 it stops at column
                // 3.
                int rightmost = 15;
                while ((dots & (0x8000u >> rightmost)) == 0) --rightmost;
                EXPECT_LE(left[i] + rightmost, 319) << title[i];
                // Cells 16 or more apart cannot share a column. The size test comes first because
                // it keeps left[i + 1] within the array.
                if (i + 1 == title.size() || left[i + 1] - left[i] > 15) continue;
                // Moves the next letter's row into this letter's columns. At a gap of 15, as from
                // 54 to 69, only its column 0 remains, over column 15 here.
                const std::uint32_t next = glyph(title[i + 1])[row] >> (left[i + 1] - left[i]);
                EXPECT_EQ(dots & next, 0u)
                    << title[i] << title[i + 1] << " at column " << left[i] << " row " << row;
            }
        }
    }
}

}  // namespace
