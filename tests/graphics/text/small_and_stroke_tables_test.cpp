// What the small fonts and the stroke font must hold: which slots carry
// glyphs, the glyphs fixed byte for byte, the tiny fonts' box, and for the
// stroke lists their commands, grid, closed outlines and fills that stay
// inside the outline when traced at small factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/text/font_tables.h"

namespace {

// ---------------------------------------------------------------- small fonts

std::string thin_font_codes() {
    return std::string("\0\1\2\3\4\5", 6) + "()*+,-./0123456789=ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

std::string tiny_font_codes() {
    return std::string("\0\1\2\3\4\5\25\26", 8) +
           "()*+,-./0123456789=ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]_";
}

bool is_blank(const std::uint8_t (&glyph)[8]) {
    for (std::uint8_t row : glyph) {
        if (row != 0) return false;
    }
    return true;
}

TEST(SmallFontTables, ExactlyTheListedSlotsHoldGlyphs) {
    const std::string listed[3] = {thin_font_codes(), tiny_font_codes(), tiny_font_codes()};
    for (int font = 0; font < 3; ++font) {
        for (int code = 0; code < 256; ++code) {
            const bool expected = listed[font].find(static_cast<char>(code)) != std::string::npos;
            EXPECT_EQ(!is_blank(small_fonts[font].glyphs[code]), expected)
                << "font " << font << " code " << code;
        }
    }
}

TEST(SmallFontTables, FixedGlyphsMatchTheirBytes) {
    struct Case {
        int font;
        int code;
        std::uint8_t rows[8];
    };
    const Case cases[] = {
        {0, 0, {0xFF, 0xC2, 0xA4, 0x98, 0x98, 0xA4, 0xC2, 0x81}},
        {0, 1, {0xFF, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0xFF}},
        {0, 2, {0xFF, 0x43, 0x25, 0x19, 0x19, 0x25, 0x43, 0x81}},
        {0, 3, {0x81, 0xC2, 0xA4, 0x98, 0x98, 0xA4, 0xC2, 0xFF}},
        {0, 4, {0x81, 0x43, 0x25, 0x19, 0x19, 0x25, 0x43, 0xFF}},
        {0, 5, {0x81, 0xC3, 0xA5, 0x99, 0x99, 0xA5, 0xC3, 0x81}},
        {0, 'A', {0x30, 0x48, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84}},
        {0, 'X', {0x84, 0x84, 0x48, 0x30, 0x30, 0x48, 0x84, 0x84}},
        // The slash runs from the bottom-left dot to the top-right one.
        {0, '/', {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {1, 0, {0xF0, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00}},
        {1, 1, {0xFF, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0xFF}},
        {1, 2, {0xFF, 0x43, 0x25, 0x19, 0x19, 0x25, 0x43, 0x81}},
        {1, 3, {0x81, 0xC2, 0xA4, 0x98, 0x98, 0xA4, 0xC2, 0xFF}},
        {1, 4, {0x81, 0x43, 0x25, 0x19, 0x19, 0x25, 0x43, 0xFF}},
        {1, 5, {0x81, 0xC3, 0xA5, 0x99, 0x99, 0xA5, 0xC3, 0x81}},
        {1, 'A', {0x40, 0xA0, 0xE0, 0xA0, 0xA0, 0x00, 0x00, 0x00}},
        {1, '2', {0xC0, 0x20, 0xC0, 0x80, 0xE0, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(small_fonts[c.font].glyphs[c.code][row], c.rows[row])
                << "font " << c.font << " code " << c.code << " row " << row;
        }
    }
}

TEST(SmallFontTables, FontTwoIsFontOneByteForByte) {
    EXPECT_EQ(std::memcmp(&small_fonts[1], &small_fonts[2], sizeof(SmallFontTable)), 0);
}

TEST(SmallFontTables, ThinCapitalsAndDigitsKeepTheLastColumnClear) {
    const std::string codes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char code : codes) {
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(small_fonts[0].glyphs[static_cast<int>(code)][row] & 0x01, 0)
                << code << " row " << row;
        }
    }
}

TEST(SmallFontTables, TinyGlyphsStayInTheTopLeftFourByFive) {
    // Codes 1 to 5 are the full-cell crosses shared with font 0.
    for (int code = 0; code < 256; ++code) {
        if (code >= 1 && code <= 5) continue;
        for (int row = 0; row < 8; ++row) {
            const std::uint8_t bits = small_fonts[1].glyphs[code][row];
            EXPECT_EQ(row < 5 ? bits & 0x0F : bits, 0) << "code " << code << " row " << row;
        }
    }
}

// ---------------------------------------------------------------- stroke font

struct Record {
    std::uint8_t command;
    int x;
    int y;
};

// The records of a list, up to its end byte; a list without an end byte
// within a generous bound fails the test.
std::vector<Record> records_of(int code) {
    std::vector<Record> out;
    const std::uint8_t* p = stroke_font[code];
    for (int i = 0; i < 400; ++i, p += 3) {
        if (p[0] == stroke_end) return out;
        out.push_back({p[0], p[1], p[2]});
    }
    ADD_FAILURE() << "code " << code << ": no end byte";
    return out;
}

// The list's bytes as stored, its end byte included.
std::vector<std::uint8_t> bytes_of(int code) {
    std::vector<std::uint8_t> out;
    for (const Record& r : records_of(code)) {
        out.insert(out.end(), {r.command, static_cast<std::uint8_t>(r.x), static_cast<std::uint8_t>(r.y)});
    }
    out.push_back(stroke_end);
    return out;
}

const std::string stroked_codes = "!\"#(ABCDEFGHIJKLMNOPQRST";

bool is_stroked(int code) {
    return stroked_codes.find(static_cast<char>(code)) != std::string::npos;
}

TEST(StrokeFontTable, ExactlyTheListedCodesHaveStrokes) {
    for (int code = 0; code < stroke_codes; ++code) {
        ASSERT_NE(stroke_font[code], nullptr) << "code " << code;
        EXPECT_EQ(!records_of(code).empty(), is_stroked(code)) << "code " << code;
    }
}

TEST(StrokeFontTable, ExclamationMarkAndLAreAsFixed) {
    const std::uint8_t u = stroke_move, d = stroke_draw, f = stroke_fill_at;
    const std::vector<std::uint8_t> exclamation = {
        u, 4, 0,  d, 8, 0,   d, 7, 12,  d, 5, 12,  d, 4, 0,   f, 6, 4,
        u, 5, 14, d, 7, 14,  d, 7, 16,  d, 5, 16,  d, 5, 14,  f, 6, 15, stroke_end};
    const std::vector<std::uint8_t> letter_l = {
        d, 4, 0,  d, 4, 2,  d, 3, 2,  d, 3, 14,  d, 12, 14,  d, 12, 16,
        d, 1, 16, d, 1, 2,  d, 0, 2,  d, 0, 0,   f, 2, 2,    stroke_end};
    EXPECT_EQ(bytes_of('!'), exclamation);
    EXPECT_EQ(bytes_of('L'), letter_l);
}

TEST(StrokeFontTable, RecordsUseTheThreeCommandsOnTheGrid) {
    for (char code : stroked_codes) {
        for (const Record& r : records_of(code)) {
            EXPECT_TRUE(r.command == stroke_move || r.command == stroke_draw ||
                        r.command == stroke_fill_at)
                << code << ": command " << int(r.command);
            EXPECT_LE(r.x, 15) << code;
            EXPECT_LE(r.y, 16) << code;
        }
    }
}

TEST(StrokeFontTable, ListsStartingAtTheOriginOpenWithALine) {
    const std::string from_origin = "BDEFHIKLPRT";
    for (char code : stroked_codes) {
        const bool line_first = from_origin.find(code) != std::string::npos;
        EXPECT_EQ(records_of(code).front().command, line_first ? stroke_draw : stroke_move) << code;
    }
}

// The outlines of a list: each starts at the origin or at a move and runs
// through the lines that follow it.
struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};
using Outline = std::vector<Point>;

std::vector<Outline> outlines_of(const std::vector<Record>& records) {
    std::vector<Outline> outlines{{Point{0, 0}}};
    for (const Record& r : records) {
        if (r.command == stroke_move) {
            outlines.push_back({Point{r.x, r.y}});
        } else if (r.command == stroke_draw) {
            outlines.back().push_back({r.x, r.y});
        }
    }
    if (outlines.front().size() == 1) outlines.erase(outlines.begin());
    return outlines;
}

TEST(StrokeFontTable, EveryOutlineIsClosedAndEveryListFills) {
    for (char code : stroked_codes) {
        const std::vector<Record> records = records_of(code);
        for (const Outline& outline : outlines_of(records)) {
            EXPECT_GE(outline.size(), 4u) << code;
            EXPECT_EQ(outline.front(), outline.back())
                << code << ": outline from " << outline.front().x << "," << outline.front().y
                << " is open";
        }
        int fills = 0;
        for (const Record& r : records) fills += r.command == stroke_fill_at;
        EXPECT_GE(fills, 1) << code;
    }
}

// A glyph drawn as draw_stroke_char draws it, on a private grid with a
// one-pixel margin: lines traced from the end with the smaller column, the
// minor coordinate stepping only when the error reaches the whole major span;
// fills painting the 4-connected open area around the seed.
class GlyphRaster {
public:
    static constexpr std::uint8_t open = 0, outline = 1, filled = 2;

    GlyphRaster(int h, int v) : h_(h), v_(v), width_(15 * h + 3), height_(16 * v + 3),
                                pixels_(width_ * height_, open) {}

    // Draws the list; returns for each fill record the number of pixels it painted.
    std::vector<int> draw(const std::vector<Record>& records) {
        std::vector<int> painted;
        int col = 0, row = 0;
        for (const Record& r : records) {
            const int prev_col = col, prev_row = row;
            col = r.x * h_;
            row = r.y * v_;
            if (r.command == stroke_draw) trace(prev_row, prev_col, row, col);
            if (r.command == stroke_fill_at) painted.push_back(fill(row, col));
        }
        return painted;
    }

    // Rows -1 to 16 v + 1 and columns -1 to 15 h + 1: the glyph's box and the margin.
    std::uint8_t at(int row, int col) const { return pixels_[index(row, col)]; }

private:
    int index(int row, int col) const { return (row + 1) * width_ + col + 1; }

    void trace(int r1, int c1, int r2, int c2) {
        if (c1 > c2) {
            std::swap(r1, r2);
            std::swap(c1, c2);
        }
        const int span = c2 - c1;
        int d = r2 - r1;
        const int step = d < 0 ? -1 : 1;
        if (d < 0) d = -d;
        int r = r1, c = c1, e = 0;
        pixels_[index(r, c)] = outline;
        if (span <= d) {
            for (int i = 0; i < d; ++i) {
                r += step;
                e += span;
                if (e >= d) e -= d, ++c;
                pixels_[index(r, c)] = outline;
            }
        } else {
            for (int i = 0; i < span; ++i) {
                ++c;
                e += d;
                if (e >= span) e -= span, r += step;
                pixels_[index(r, c)] = outline;
            }
        }
    }

    int fill(int row, int col) {
        int count = 0;
        std::vector<int> pending{index(row, col)};
        while (!pending.empty()) {
            const int i = pending.back();
            pending.pop_back();
            if (pixels_[i] != open) continue;
            pixels_[i] = filled;
            ++count;
            const int x = i % width_, y = i / width_;
            if (x > 0) pending.push_back(i - 1);
            if (x < width_ - 1) pending.push_back(i + 1);
            if (y > 0) pending.push_back(i - width_);
            if (y < height_ - 1) pending.push_back(i + width_);
        }
        return count;
    }

    int h_, v_, width_, height_;
    std::vector<std::uint8_t> pixels_;
};

enum class Side { outside, on_outline, inside };

// Where a pixel lies against the outlines scaled by h, v: inside by the
// even-odd rule, on one of the outline segments, or outside.
Side side_of(const std::vector<Outline>& outlines, int h, int v, int col, int row) {
    bool inside = false;
    for (const Outline& outline : outlines) {
        for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
            const long x1 = outline[k].x * h, y1 = outline[k].y * v;
            const long x2 = outline[k + 1].x * h, y2 = outline[k + 1].y * v;
            const long cross = (x2 - x1) * (row - y1) - (y2 - y1) * (col - x1);
            if (cross == 0 && col >= std::min(x1, x2) && col <= std::max(x1, x2) &&
                row >= std::min(y1, y2) && row <= std::max(y1, y2)) {
                return Side::on_outline;
            }
            if ((y1 > row) != (y2 > row)) {
                // The crossing of the ray to the right of the pixel with the segment.
                const long dy = y2 - y1;
                const long ahead = (x1 - col) * dy + (row - y1) * (x2 - x1);
                if ((ahead > 0) == (dy > 0)) inside = !inside;
            }
        }
    }
    return inside ? Side::inside : Side::outside;
}

TEST(StrokeFontTable, FillsPaintTheWholeInsideAndNothingElse) {
    // A fill that escapes its outline or floods a counter paints a pixel outside
    // the outlines; a narrow part without its own fill leaves an inside pixel open.
    const int factors[][2] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}, {3, 3}};
    for (char code : stroked_codes) {
        const std::vector<Record> records = records_of(code);
        const std::vector<Outline> outlines = outlines_of(records);
        for (const auto& factor : factors) {
            const int h = factor[0], v = factor[1];
            GlyphRaster raster(h, v);
            raster.draw(records);
            int leaked = 0, missed = 0;
            for (int row = -1; row <= 16 * v + 1; ++row) {
                for (int col = -1; col <= 15 * h + 1; ++col) {
                    const Side side = side_of(outlines, h, v, col, row);
                    leaked += raster.at(row, col) == GlyphRaster::filled && side == Side::outside;
                    missed += raster.at(row, col) == GlyphRaster::open && side == Side::inside;
                }
            }
            EXPECT_EQ(leaked, 0) << code << " at " << h << "x" << v << ": filled outside";
            EXPECT_EQ(missed, 0) << code << " at " << h << "x" << v << ": inside left open";
        }
    }
}

TEST(StrokeFontTable, EveryFillHasRoomAtFactorOne) {
    // Each fill point is an open pixel of its own part when its record is reached.
    for (char code : stroked_codes) {
        GlyphRaster raster(1, 1);
        const std::vector<int> painted = raster.draw(records_of(code));
        for (std::size_t k = 0; k < painted.size(); ++k) {
            EXPECT_GT(painted[k], 0) << code << ": fill " << k << " paints nothing";
        }
    }
}

}  // namespace
