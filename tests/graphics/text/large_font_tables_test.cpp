// The hollow and script font tables: which codes have glyphs, the hollow T
// dot for dot, the rows each kind of glyph may use, and the shape rules the
// pictures must keep when they are edited: hollow strokes are closed
// outlines, script strokes are one dot wide, and small script letters join.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/text/font_tables.h"

namespace {

constexpr std::string_view digits_and_capitals = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view small_letters = "abcdefghijklmnopqrstuvwxyz";

struct Font {
    const char* name;
    const std::uint16_t (*glyphs)[30];
    int first_code;
    int slots;
};

const Font hollow{"hollow", hollow_font.glyphs, hollow_first_code, hollow_slots};
const Font script{"script", script_font.glyphs, script_first_code, script_slots};

const std::uint16_t* glyph(const Font& font, int code) {
    return font.glyphs[code - font.first_code];
}

bool dot(const std::uint16_t* glyph, int row, int column) {
    return row >= 0 && row < 30 && column >= 0 && column < 16 &&
           (glyph[row] & (0x8000u >> column)) != 0;
}

int top_row(const std::uint16_t* glyph) {
    for (int row = 0; row < 30; ++row) {
        if (glyph[row] != 0) return row;
    }
    return -1;
}

int bottom_row(const std::uint16_t* glyph) {
    for (int row = 29; row >= 0; --row) {
        if (glyph[row] != 0) return row;
    }
    return -1;
}

bool has_solid_2x2(const std::uint16_t* glyph) {
    for (int row = 0; row < 29; ++row) {
        if ((glyph[row] & glyph[row] << 1 & glyph[row + 1] & glyph[row + 1] << 1) != 0) return true;
    }
    return false;
}

enum class Regions { pieces_of_stroke, enclosed_spaces };

// Counts the 8-connected pieces of set dots, or the 4-connected regions of
// clear dots that no path through clear dots joins to the cell's edge.
int count_regions(const std::uint16_t* glyph, Regions kind) {
    const bool wanted = kind == Regions::pieces_of_stroke;
    bool seen[30][16]{};
    int regions = 0;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 16; ++column) {
            if (seen[row][column] || dot(glyph, row, column) != wanted) continue;
            bool touches_edge = false;
            std::vector<std::pair<int, int>> pending{{row, column}};
            seen[row][column] = true;
            while (!pending.empty()) {
                const auto [r, c] = pending.back();
                pending.pop_back();
                if (r == 0 || r == 29 || c == 0 || c == 15) touches_edge = true;
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        if (!wanted && dr != 0 && dc != 0) continue;
                        const int nr = r + dr;
                        const int nc = c + dc;
                        if (nr < 0 || nr > 29 || nc < 0 || nc > 15 || seen[nr][nc]) continue;
                        if (dot(glyph, nr, nc) != wanted) continue;
                        seen[nr][nc] = true;
                        pending.emplace_back(nr, nc);
                    }
                }
            }
            if (wanted || !touches_edge) ++regions;
        }
    }
    return regions;
}

TEST(LargeFontTables, OnlyTheListedCharactersHaveGlyphs) {
    struct Case {
        const Font& font;
        std::string_view sets[2];
    };
    const Case cases[] = {
        {hollow, {digits_and_capitals, ""}},
        {script, {digits_and_capitals, small_letters}},
    };
    for (const Case& c : cases) {
        for (int code = c.font.first_code; code < c.font.first_code + c.font.slots; ++code) {
            const char ch = static_cast<char>(code);
            const bool listed = c.sets[0].find(ch) != std::string_view::npos ||
                                c.sets[1].find(ch) != std::string_view::npos;
            EXPECT_EQ(top_row(glyph(c.font, code)) >= 0, listed) << c.font.name << " code " << code;
        }
    }
}

TEST(HollowFont, TMatchesItsDotPattern) {
    const std::uint16_t* t = glyph(hollow, 'T');
    for (int row = 0; row < 30; ++row) {
        std::uint16_t expected = 0x0000;
        if (row == 0) expected = 0xFFFF;
        else if (row <= 2) expected = 0x8001;
        else if (row == 3) expected = 0xFE7F;
        else if (row <= 20) expected = 0x0240;
        else if (row == 21) expected = 0x03C0;
        EXPECT_EQ(t[row], expected) << "row " << row;
    }
}

TEST(HollowFont, GlyphsFillRowsZeroToTwentyOne) {
    for (const char c : digits_and_capitals) {
        EXPECT_EQ(top_row(glyph(hollow, c)), 0) << c;
        EXPECT_EQ(bottom_row(glyph(hollow, c)), 21) << c;
    }
}

// Each glyph is one outline: never solid, closed all round, so its stroke
// interior is one enclosed region, and each closed counter is one more.
TEST(HollowFont, StrokesAreClosedOutlines) {
    constexpr std::string_view one_counter = "0469ADOPQR";
    constexpr std::string_view two_counters = "8B";
    for (const char c : digits_and_capitals) {
        const std::uint16_t* g = glyph(hollow, c);
        const int counters = one_counter.find(c) != std::string_view::npos    ? 1
                             : two_counters.find(c) != std::string_view::npos ? 2
                                                                               : 0;
        EXPECT_FALSE(has_solid_2x2(g)) << c;
        EXPECT_EQ(count_regions(g, Regions::enclosed_spaces), 1 + counters) << c;
    }
}

TEST(ScriptFont, GlyphsStayInTheirRows) {
    struct Case {
        std::string_view characters;
        int lowest_top, highest_top, bottom;
    };
    const Case cases[] = {
        {"0123456789ABCDEFGHIKLMNOPQRSTUVWX", 0, 1, 19},
        {"JYZ", 0, 1, 29},
        {"bdhkl", 4, 4, 19},   // ascenders
        {"f", 4, 4, 29},
        {"it", 5, 9, 19},      // dots and the short t stem
        {"j", 5, 9, 29},
        {"acemnorsuvwx", 10, 10, 19},
        {"gpqyz", 10, 10, 29},
    };
    int covered = 0;
    for (const Case& c : cases) {
        for (const char ch : c.characters) {
            const std::uint16_t* g = glyph(script, ch);
            EXPECT_GE(top_row(g), c.lowest_top) << ch;
            EXPECT_LE(top_row(g), c.highest_top) << ch;
            EXPECT_EQ(bottom_row(g), c.bottom) << ch;
            ++covered;
        }
    }
    EXPECT_EQ(covered, 62);
}

TEST(ScriptFont, StrokesAreOneDotWideAndUnbroken) {
    for (const std::string_view set : {digits_and_capitals, small_letters}) {
        for (const char c : set) {
            const std::uint16_t* g = glyph(script, c);
            EXPECT_FALSE(has_solid_2x2(g)) << c;
            EXPECT_EQ(count_regions(g, Regions::pieces_of_stroke), c == 'i' || c == 'j' ? 2 : 1) << c;
        }
    }
}

// Set 16 columns apart, a letter's exit on column 15 and the next letter's
// entry on column 0 meet on row 17; nothing else touches those columns.
TEST(ScriptFont, SmallLettersJoinOnRowSeventeen) {
    for (const char c : small_letters) {
        const std::uint16_t* g = glyph(script, c);
        for (int row = 0; row < 30; ++row) {
            EXPECT_EQ(dot(g, row, 0), row == 17) << c << " entry, row " << row;
            EXPECT_EQ(dot(g, row, 15), row == 17) << c << " exit, row " << row;
        }
    }
    for (const char c : std::string_view("ACHKLMRU")) {
        EXPECT_TRUE(dot(glyph(script, c), 17, 15)) << c << " exit";
    }
}

}  // namespace
