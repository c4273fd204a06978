// imprint.h - how much of each pixel a glyph's pen covers on the paper.
//
// A glyph (8 x 8 dots, bit 7 leftmost) is drawn as pen strokes: the round
// dots of a print head's wires, or the joined strokes of a typeface. Each
// pixel is sampled at 4 x 4 points, and a point is inked when any stroke
// reaches it. What a glyph covers depends on where its cell starts within a
// pixel, not on which pixel, so Imprints works each one out once, and each
// stroke too (a page of text strikes the same few again and again).
//
//   Imprints imprints;
//   const Imprint& glyph = imprints.of({glyph_rows('A'), Pen::dots, 0.4, 0.0, 1.8, 2.0});
//   // glyph.samples: 0 to 16 a pixel, its box placed from the cell's pixel
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pc {

// How a glyph's dots reach the paper: as the round dots of a print head's
// wires, or as the joined strokes of a typeface (neighbouring dots are drawn
// as one line, so diagonals come out smooth).
enum class Pen : std::uint8_t { dots, smooth };

using GlyphRows = std::array<std::uint8_t, 8>;

// How many of the 16 sample points of each pixel of a box one glyph's pen
// reaches, 0 to 16 (row by row).
struct Imprint {
    static constexpr int samples_per_pixel = 16;
    int left = 0, top = 0, width = 0, height = 0;  // pixels, from the pixel the cell starts in
    std::vector<std::uint8_t> samples;
};

// A glyph's cell as the imprint sees it: where it starts within its pixel
// (0 <= x, y < 1) and its pitches, in pixels.
struct ImprintKey {
    GlyphRows rows;
    Pen pen;
    double x, y, column_pitch, row_pitch;
    bool operator==(const ImprintKey&) const = default;
};

class Imprints {
public:
    // The imprint of `key`, valid until the next call.
    const Imprint& of(const ImprintKey& key);

private:
    // The samples around one stroke, a bit each, in a box placed from the
    // pixel the stroke starts in.
    struct StrokeMask {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<std::uint16_t> bits;
        // How near the pen's edge its nearest sample lies (at most the
        // margin the blocks of samples are decided with): moved less, the
        // stroke inks the same samples.
        double margin = 0.02;
    };
    struct Made {
        Imprint imprint;
        double margin = 0.02;  // the least of its strokes'
    };
    // A glyph's or a stroke's place is also looked up rounded down to this
    // grid (a millionth of a pixel or so), for finding one made a hair away.
    static constexpr double near_grid = 1 << 20;
    // A stroke from (x, y) within its pixel, (dx, dy) long, with the pen's radius.
    struct StrokeKey {
        double x, y, dx, dy, radius;
        bool operator==(const StrokeKey&) const = default;
    };
    struct Hash {
        std::size_t operator()(const ImprintKey& key) const;
        std::size_t operator()(const StrokeKey& key) const;
    };
    // Past this many of either kind, all of that kind are let go of (the
    // strokes only between glyphs).
    static constexpr std::size_t kept = 4096;

    const StrokeMask& stroke(const StrokeKey& key);

    std::unordered_map<ImprintKey, Made, Hash> glyphs_;
    std::unordered_map<ImprintKey, ImprintKey, Hash> near_;  // on the grid: the glyph last made there
    std::unordered_map<StrokeKey, StrokeMask, Hash> strokes_;
    std::unordered_map<StrokeKey, StrokeKey, Hash> near_strokes_;  // on the grid: the stroke last made there
};

}  // namespace pc
