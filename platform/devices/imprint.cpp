#include "devices/imprint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace pc {

namespace {

struct Segment {
    double ax, ay, bx, by;  // pixels; a == b is a round dot
};

bool dot_at(const GlyphRows& rows, int row, int column) {
    return row >= 0 && row < 8 && column >= 0 && column < 8 && (rows[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
}

// The pen strokes of one glyph, in pixels relative to the sheet, and the
// pen's radius.
std::vector<Segment> glyph_segments(const GlyphRows& rows, double ox, double oy, double column_pitch,
                                    double row_pitch, Pen pen, double& radius) {
    std::vector<Segment> segments;
    auto centre_x = [&](int column) { return ox + (column + 0.5) * column_pitch; };
    auto centre_y = [&](int row) { return oy + (row + 0.5) * row_pitch; };
    if (pen == Pen::dots) {
        // A print wire's dot is a little wider than the dot rows are apart, so
        // dots in a column touch; in enlarged print each dot is drawn out
        // sideways as the wire fires twice.
        radius = 0.55 * row_pitch;
        const double stretch = std::max(0.0, column_pitch - 1.5 * radius) / 2;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (!dot_at(rows, r, c)) continue;
                segments.push_back({centre_x(c) - stretch, centre_y(r), centre_x(c) + stretch, centre_y(r)});
            }
        }
        return segments;
    }
    // Smooth pen: the glyph's strokes, two dots wide in the character set,
    // are traced along their middle: each run of dots in a row becomes one
    // point (one or two dots) or one bar (three or more), and runs that touch
    // in neighbouring rows are joined, straight down or on the slant.
    radius = 0.5 * std::min(row_pitch, column_pitch);
    struct Run {
        double from, to;  // columns of the traced middle
    };
    std::vector<Run> runs[8];
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8;) {
            if (!dot_at(rows, r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (dot_at(rows, r, end + 1)) ++end;
            const int length = end - c + 1;
            if (length <= 2) {
                runs[r].push_back({(c + end) / 2.0, (c + end) / 2.0});
            } else {
                runs[r].push_back({c + 0.5, end - 0.5});
            }
            c = end + 1;
        }
    }
    auto point = [&](double column, int row) { return std::pair{ox + (column + 0.5) * column_pitch, centre_y(row)}; };
    for (int r = 0; r < 8; ++r) {
        for (const Run& run : runs[r]) {
            const auto [ax, ay] = point(run.from, r);
            const auto [bx, by] = point(run.to, r);
            segments.push_back({ax, ay, bx, by});
            if (r == 7) continue;
            for (const Run& below : runs[r + 1]) {
                if (below.from > run.to + 1.01 || below.to < run.from - 1.01) continue;  // not touching
                double top_column, bottom_column;
                const double overlap_from = std::max(run.from, below.from);
                const double overlap_to = std::min(run.to, below.to);
                if (overlap_from <= overlap_to) {
                    top_column = bottom_column = (overlap_from + overlap_to) / 2;
                } else if (below.from > run.to) {
                    top_column = run.to;
                    bottom_column = below.from;
                } else {
                    top_column = run.from;
                    bottom_column = below.to;
                }
                const auto [tx, ty] = point(top_column, r);
                const auto [ux, uy] = point(bottom_column, r + 1);
                segments.push_back({tx, ty, ux, uy});
            }
        }
    }
    return segments;
}

// The square of the distance from a point to a segment.
double squared_distance_to_segment(double px, double py, const Segment& s) {
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double length_squared = dx * dx + dy * dy;
    double t = 0;
    if (length_squared > 0) t = std::clamp(((px - s.ax) * dx + (py - s.ay) * dy) / length_squared, 0.0, 1.0);
    const double ex = px - (s.ax + t * dx), ey = py - (s.ay + t * dy);
    return ex * ex + ey * ey;
}

// Whether the point is within `radius` of the segment: sqrt(d^2) <= radius,
// with the square root taken only where comparing the squares could be off
// by a rounding.
bool within(double d2, double radius) {
    const double r2 = radius * radius;
    if (d2 <= r2 * (1 - 1e-9)) return true;
    if (d2 > r2 * (1 + 1e-9)) return false;
    return std::sqrt(d2) <= radius;
}

constexpr int samples_across = 4;
constexpr std::uint16_t all_samples = 0xFFFF;

// Clamped before conversion, so that an absurd pitch stays an int.
int whole(double value) { return static_cast<int>(std::clamp(value, -1e6, 1e6)); }

// Samples counted a byte at a time: a table, as not every x86-64 has a
// population count instruction.
constexpr auto ones = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        for (std::size_t bits = byte; bits != 0; bits >>= 1) table[byte] = static_cast<std::uint8_t>(table[byte] + (bits & 1));
    }
    return table;
}();

std::uint64_t mixed(std::uint64_t hash, double value) { return (hash ^ std::bit_cast<std::uint64_t>(value)) * 0x9E3779B97F4A7C15u; }

}  // namespace

std::size_t Imprints::Hash::operator()(const ImprintKey& key) const {
    std::uint64_t hash = static_cast<std::uint64_t>(key.pen);
    for (const std::uint8_t row : key.rows) hash = hash << 8 | row;
    for (const double value : {key.x, key.y, key.column_pitch, key.row_pitch}) hash = mixed(hash, value);
    return static_cast<std::size_t>(hash ^ (hash >> 31));
}

std::size_t Imprints::Hash::operator()(const StrokeKey& key) const {
    std::uint64_t hash = 0;
    for (const double value : {key.x, key.y, key.dx, key.dy, key.radius}) hash = mixed(hash, value);
    return static_cast<std::size_t>(hash ^ (hash >> 31));
}

// The stroke runs from a = (x, y) to b = a + (dx, dy), in pixels from the
// top-left of the pixel it starts in.
const Imprints::StrokeMask& Imprints::stroke(const StrokeKey& key) {
    if (const auto found = strokes_.find(key); found != strokes_.end()) return found->second;
    // One made a hair away inks the same samples when its nearest sample to
    // the pen's edge is further than either end has moved.
    auto grid = [](double value) { return std::floor(value * near_grid); };
    const StrokeKey near{grid(key.x), grid(key.y), grid(key.dx), grid(key.dy), key.radius};
    if (const auto close = near_strokes_.find(near); close != near_strokes_.end()) {
        const StrokeKey& other = close->second;
        const StrokeMask& mask = strokes_.at(other);
        const double ax = std::abs(key.x - other.x), ay = std::abs(key.y - other.y);
        const double moved = std::max(ax + ay, std::abs(key.x + key.dx - other.x - other.dx) + std::abs(key.y + key.dy - other.y - other.dy));
        if (moved + 1e-12 < mask.margin / 4) return mask;
    }
    StrokeMask& mask = strokes_[key];
    near_strokes_[near] = key;
    const Segment s{key.x, key.y, key.x + key.dx, key.y + key.dy};
    const double radius = key.radius, reach = radius + 1;
    mask.left = whole(std::floor(std::min(s.ax, s.bx) - reach));
    mask.top = whole(std::floor(std::min(s.ay, s.by) - reach));
    mask.width = whole(std::ceil(std::max(s.ax, s.bx) + reach)) - mask.left;
    mask.height = whole(std::ceil(std::max(s.ay, s.by) + reach)) - mask.top;
    mask.bits.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
    // The square of the distance, quickly: good to far better than the
    // margins it is compared with, so only for deciding blocks of samples.
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double length_squared = dx * dx + dy * dy;
    const double inverse = length_squared > 0 ? 1.0 / length_squared : 0.0;
    auto rough = [&](double px, double py) {
        const double t = std::clamp(((px - s.ax) * dx + (py - s.ay) * dy) * inverse, 0.0, 1.0);
        const double ex = px - (s.ax + t * dx), ey = py - (s.ay + t * dy);
        return ex * ex + ey * ey;
    };
    // Every sample lies within 0.53 of its pixel's centre and within 0.18
    // of its quarter's: a centre well clear of the pen's edge decides all
    // the samples around it, and only those near the edge are tested one
    // by one.
    auto square = [](double d) { return d * d; };
    const double pixel_out = square(radius + 0.75), pixel_in = radius > 0.75 ? square(radius - 0.75) : -1.0;
    const double quarter_out = square(radius + 0.2), quarter_in = radius > 0.2 ? square(radius - 0.2) : -1.0;
    for (int py = mask.top; py < mask.top + mask.height; ++py) {
        for (int px = mask.left; px < mask.left + mask.width; ++px) {
            std::uint16_t& cell = mask.bits[static_cast<std::size_t>((py - mask.top) * mask.width + (px - mask.left))];
            const double centre = rough(px + 0.5, py + 0.5);
            if (centre > pixel_out) continue;
            if (centre < pixel_in) {
                cell = all_samples;
                continue;
            }
            for (int quarter = 0; quarter < 4; ++quarter) {
                const int qx = quarter & 1, qy = quarter >> 1;
                const double middle = rough(px + qx * 0.5 + 0.25, py + qy * 0.5 + 0.25);
                if (middle > quarter_out) continue;
                for (int i = 0; i < 4; ++i) {
                    const int sample = (2 * qy + (i >> 1)) * samples_across + 2 * qx + (i & 1);
                    const double sx = px + (sample % samples_across + 0.5) / samples_across;
                    const double sy = py + (sample / samples_across + 0.5) / samples_across;
                    bool inked = middle < quarter_in;
                    if (!inked) {
                        const double d2 = squared_distance_to_segment(sx, sy, s);
                        inked = within(d2, radius);
                        mask.margin = std::min(mask.margin, std::abs(std::sqrt(d2) - radius));
                    }
                    if (inked) cell |= static_cast<std::uint16_t>(1u << sample);
                }
            }
        }
    }
    return mask;
}

// The glyph's strokes, each placed from the pixel it starts in, joined: a
// sample is inked when any of them reaches it.
const Imprint& Imprints::of(const ImprintKey& key) {
    if (glyphs_.size() >= kept) {
        glyphs_.clear();
        near_.clear();
    }
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second.imprint;
    // A glyph made a hair away, when no sample of it lies as near the pen's
    // edge as the two are apart, comes out the very same.
    const ImprintKey near{key.rows, key.pen, std::floor(key.x * near_grid), std::floor(key.y * near_grid), key.column_pitch, key.row_pitch};
    if (const auto close = near_.find(near); close != near_.end()) {
        const Made& made = glyphs_.at(close->second);
        const double apart = std::max(std::abs(key.x - close->second.x), std::abs(key.y - close->second.y));
        if (apart + 1e-12 < made.margin / 4) return made.imprint;
    }
    Made& made = glyphs_[key];
    near_[near] = key;
    Imprint& imprint = made.imprint;
    // Let go of between glyphs, never while one is being put together.
    if (strokes_.size() >= kept) {
        strokes_.clear();
        near_strokes_.clear();
    }
    double radius = 0;
    const std::vector<Segment> segments =
        glyph_segments(key.rows, key.x, key.y, key.column_pitch, key.row_pitch, key.pen, radius);
    struct Placed {
        int x, y;
        const StrokeMask* mask;
    };
    std::vector<Placed> placed;
    placed.reserve(segments.size());
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const Segment& s : segments) {
        const double x = std::floor(s.ax), y = std::floor(s.ay);
        const StrokeMask& mask = stroke({s.ax - x, s.ay - y, s.bx - s.ax, s.by - s.ay, radius});
        // Half the stroke's: a stroke found a hair away may lie up to a quarter nearer.
        made.margin = std::min(made.margin, mask.margin / 2);
        const Placed p{whole(x) + mask.left, whole(y) + mask.top, &mask};
        if (placed.empty()) {
            left = p.x, top = p.y, right = p.x + mask.width, bottom = p.y + mask.height;
        } else {
            left = std::min(left, p.x), top = std::min(top, p.y);
            right = std::max(right, p.x + mask.width), bottom = std::max(bottom, p.y + mask.height);
        }
        placed.push_back(p);
    }
    const int width = right - left, height = bottom - top;
    std::vector<std::uint16_t> inked(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const Placed& p : placed) {
        for (int y = 0; y < p.mask->height; ++y) {
            const std::uint16_t* from = p.mask->bits.data() + static_cast<std::size_t>(y * p.mask->width);
            std::uint16_t* to = inked.data() + static_cast<std::size_t>((p.y - top + y) * width + (p.x - left));
            for (int x = 0; x < p.mask->width; ++x) to[x] |= from[x];
        }
    }
    imprint = {left, top, width, height, std::vector<std::uint8_t>(inked.size())};
    for (std::size_t i = 0; i < inked.size(); ++i) {
        imprint.samples[i] = static_cast<std::uint8_t>(ones[inked[i] & 0xFF] + ones[inked[i] >> 8]);
    }
    return imprint;
}

}  // namespace pc
