#include "devices/paper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

#include "tables/rom_font.h"

namespace pc {

namespace {

constexpr std::uint32_t paper_colour = 0xFFFFFF;
constexpr std::uint32_t ink_colour = 0x1A1A26;   // blue-black ribbon ink
constexpr std::uint32_t note_colour = 0xC82828;  // the reader's red pencil

constexpr double note_pitch = 1.0 / 112;

bool has_dots(const GlyphRows& rows) {
    return std::any_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row != 0; });
}

// Whether an impression made at y, `height` inches tall, reaches sheet
// `sheet`: the same sums render and lay by.
bool reaches(double y, double height, int sheet) {
    const double sheet_top = sheet * Paper::sheet_height;
    return !(y + height <= sheet_top || y >= sheet_top + Paper::sheet_height);
}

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
bool within(double px, double py, const Segment& s, double radius) {
    const double d2 = squared_distance_to_segment(px, py, s);
    const double r2 = radius * radius;
    if (d2 <= r2 * (1 - 1e-9)) return true;
    if (d2 > r2 * (1 + 1e-9)) return false;
    return std::sqrt(d2) <= radius;
}

// How much of each pixel one impression covers, 0 to 1, inside its box:
// each pixel is sampled at 4 x 4 points, and a point is inked when any
// stroke of the pen reaches it.
using Coverage = InkCoverage;

constexpr int samples_across = 4;
constexpr std::uint16_t all_samples = 0xFFFF;

Coverage impression(const GlyphRows& rows, double x, double y, double column_pitch, double row_pitch, Pen pen,
                    double sheet_top, int row_from, int row_to) {
    constexpr double dpi = Paper::dots_per_inch;
    double radius = 0;
    const std::vector<Segment> segments = glyph_segments(rows, x * dpi, (y - sheet_top) * dpi,
                                                         column_pitch * dpi, row_pitch * dpi, pen, radius);
    Coverage coverage;
    if (segments.empty()) return coverage;
    double min_x = segments[0].ax, max_x = min_x, min_y = segments[0].ay, max_y = min_y;
    for (const Segment& s : segments) {
        min_x = std::min({min_x, s.ax, s.bx});
        max_x = std::max({max_x, s.ax, s.bx});
        min_y = std::min({min_y, s.ay, s.by});
        max_y = std::max({max_y, s.ay, s.by});
    }
    const double reach = radius + 1;
    // Clamped before conversion, so that a glyph far off the sheet stays an int.
    auto pixel = [](double value, int limit) { return static_cast<int>(std::clamp(value, -1.0, limit + 1.0)); };
    const int left = std::max(0, pixel(std::floor(min_x - reach), Paper::pixel_width));
    const int top = std::max(row_from, pixel(std::floor(min_y - reach), Paper::pixel_height));
    const int right = std::min(Paper::pixel_width, pixel(std::ceil(max_x + reach), Paper::pixel_width));
    const int bottom = std::min(row_to, pixel(std::ceil(max_y + reach), Paper::pixel_height));
    if (left >= right || top >= bottom) return coverage;
    const int width = right - left, height = bottom - top;
    std::vector<std::uint16_t> inked(static_cast<std::size_t>(width * height), 0);  // one bit a sample
    for (const Segment& s : segments) {
        const int x0 = std::max(left, pixel(std::floor(std::min(s.ax, s.bx) - reach), Paper::pixel_width));
        const int x1 = std::min(right, pixel(std::ceil(std::max(s.ax, s.bx) + reach), Paper::pixel_width));
        const int y0 = std::max(top, pixel(std::floor(std::min(s.ay, s.by) - reach), Paper::pixel_height));
        const int y1 = std::min(bottom, pixel(std::ceil(std::max(s.ay, s.by) + reach), Paper::pixel_height));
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
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                std::uint16_t& cell = inked[static_cast<std::size_t>((py - top) * width + (px - left))];
                if (cell == all_samples) continue;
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
                        if (cell & (1u << sample)) continue;  // inked by an earlier stroke
                        const double sx = px + (sample % samples_across + 0.5) / samples_across;
                        const double sy = py + (sample / samples_across + 0.5) / samples_across;
                        if (middle < quarter_in || within(sx, sy, s, radius)) {
                            cell |= static_cast<std::uint16_t>(1u << sample);
                        }
                    }
                }
            }
        }
    }
    // Samples counted a byte at a time: a table, as not every x86-64 has a
    // population count instruction.
    static constexpr auto ones = [] {
        std::array<std::uint8_t, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            for (std::size_t bits = byte; bits != 0; bits >>= 1) table[byte] = static_cast<std::uint8_t>(table[byte] + (bits & 1));
        }
        return table;
    }();
    coverage = {left, top, width, height, std::vector<float>(inked.size())};
    for (std::size_t i = 0; i < inked.size(); ++i) {
        const int count = ones[inked[i] & 0xFF] + ones[inked[i] >> 8];
        coverage.amount[i] = static_cast<float>(count) / (samples_across * samples_across);
    }
    return coverage;
}

std::uint32_t mix(std::uint32_t from, std::uint32_t to, double amount) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        result |= static_cast<std::uint32_t>(std::lround(a + (b - a) * amount)) << shift;
    }
    return result;
}

}  // namespace

GlyphRows glyph_rows(std::uint8_t code) {
    GlyphRows rows{};
    for (std::size_t r = 0; r < 8; ++r) rows[r] = rom_font_8x8[code][r];
    return rows;
}

void Paper::count_sheets_to(double bottom) {
    sheet_count_ = std::max(sheet_count_, static_cast<int>(std::ceil(std::min(bottom / sheet_height, double(box_of_forms)))));
}

// The strike is kept for reading back, the latest only; its ink goes onto
// the sheets it reaches that are still on the paper. A sheet counts from a
// strike whose cell lies on it, or wherever ink lands.
void Paper::strike(const Strike& s) {
    ++strikes_made_;
    if (strikes_.size() >= 2 * strikes_kept) {
        strikes_.erase(strikes_.begin(), strikes_.begin() + static_cast<std::ptrdiff_t>(strikes_kept));
    }
    strikes_.push_back(s);
    if (!has_dots(s.rows)) return;
    const double height = 8 * s.row_pitch;
    if (s.y + height > 0 && s.x + 8 * s.column_pitch > 0 && s.x < sheet_width) count_sheets_to(s.y + height);
    // The sheets from the one above its top to the one its bottom falls in.
    auto sheet_at = [](double y) { return static_cast<int>(std::floor(std::clamp(y / sheet_height, 0.0, double(box_of_forms)))); };
    const int first = std::max(taken_, sheet_at(s.y) - 1);
    const int last = std::min(box_of_forms - 1, sheet_at(s.y + height));
    for (int sheet = first; sheet <= last; ++sheet) {
        if (reaches(s.y, height, sheet)) pending_.push_back({s, sheet, {}});
    }
    if (pending_.size() >= pending_limit) lay_pending();
}

// The impressions of the strikes waiting are worked out side by side (each
// depends on its strike alone), then laid in the order struck, so that the
// ink comes out as if each were laid at once.
void Paper::lay_pending() const {
    if (pending_.empty()) return;
    auto work_out = [this](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            Pending& p = pending_[i];
            p.coverage = impression(p.strike.rows, p.strike.x, p.strike.y, p.strike.column_pitch, p.strike.row_pitch,
                                    p.strike.pen, p.sheet * sheet_height, 0, pixel_height);
        }
    };
    const std::size_t count = pending_.size();
    const std::size_t parts = count >= 32 ? 4 : 1;
    std::vector<std::thread> helpers;
    try {
        for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(work_out, count * part / parts, count * (part + 1) / parts);
    } catch (const std::system_error&) {
        // No thread to be had: this one works out what is left.
    }
    work_out(0, count / parts);
    work_out(count * (helpers.size() + 1) / parts, count);
    for (std::thread& helper : helpers) helper.join();
    for (const Pending& p : pending_) {
        if (lay(p.coverage, p.sheet)) sheet_count_ = std::max(sheet_count_, p.sheet + 1);
    }
    pending_.clear();
}

// Whether any ink landed.
bool Paper::lay(const Coverage& c, int sheet) const {
    if (std::all_of(c.amount.begin(), c.amount.end(), [](float amount) { return amount == 0.0f; })) return false;
    auto place = std::find_if(inked_.begin(), inked_.end(), [&](const InkedSheet& held) { return held.number == sheet; });
    if (place == inked_.end()) {
        inked_.push_back({sheet, std::vector<std::vector<float>>(pixel_height / band_rows)});
        place = inked_.end() - 1;
    }
    for (int y = 0; y < c.height; ++y) {
        const float* amounts = c.amount.data() + static_cast<std::size_t>(y * c.width);
        if (std::all_of(amounts, amounts + c.width, [](float amount) { return amount == 0.0f; })) continue;
        const int row = c.top + y;
        std::vector<float>& band = place->bands[static_cast<std::size_t>(row / band_rows)];
        if (band.empty()) band.assign(static_cast<std::size_t>(band_rows) * pixel_width, 1.0f);
        float* light = band.data() + static_cast<std::size_t>((row % band_rows) * pixel_width + c.left);
        for (int x = 0; x < c.width; ++x) {
            if (amounts[x] == 0.0f) continue;  // would multiply by exactly 1
            light[x] *= static_cast<float>(1.0 - ink_ * amounts[x]);
        }
    }
    return true;
}

const Paper::InkedSheet* Paper::inked(int sheet) const {
    lay_pending();
    for (const InkedSheet& held : inked_) {
        if (held.number == sheet) return &held;
    }
    return nullptr;
}

int Paper::bands_inked() const {
    lay_pending();
    int bands = 0;
    for (const InkedSheet& held : inked_) {
        bands += static_cast<int>(std::count_if(held.bands.begin(), held.bands.end(), [](const auto& band) { return !band.empty(); }));
    }
    return bands;
}

void Paper::note(double x, double y, std::string text) {
    if (!noted_.emplace(x, y, text).second) return;
    const double height = 8 * note_pitch;
    if (!text.empty() && y + height > 0 && x < sheet_width) count_sheets_to(y + height);
    notes_.push_back({x, y, std::move(text)});
}

void Paper::log(std::string line) {
    if (log_.size() < log_limit) {
        log_.push_back(std::move(line));
    } else if (log_.size() == log_limit) {
        log_.push_back("(the log stops here: it keeps the first " + std::to_string(log_limit) + " lines)");
    }
}

// Sheet k is reached by no strike at or below k * sheet_height +
// sheet_height, so the same sum decides it is finished.
void Paper::settled_above(double y) {
    while (finished_ < box_of_forms && y >= finished_ * sheet_height + sheet_height) ++finished_;
}

std::optional<FinishedSheet> Paper::take_finished_sheet() {
    lay_pending();
    if (taken_ >= std::min(finished_, sheet_count_)) return std::nullopt;
    FinishedSheet sheet{taken_, render_sheet(taken_)};
    ++taken_;
    std::erase_if(inked_, [&](const InkedSheet& held) { return held.number < taken_; });
    // What lies wholly above the first sheet kept reaches none of the sheets
    // from it on.
    const double kept_top = taken_ * sheet_height;
    std::erase_if(strikes_, [&](const Strike& s) { return s.y + 8 * s.row_pitch <= kept_top; });
    auto above = [&](double y) { return y + 8 * note_pitch <= kept_top; };
    std::erase_if(notes_, [&](const MarginNote& n) { return above(n.y); });
    std::erase_if(noted_, [&](const auto& place) { return above(std::get<1>(place)); });
    return sheet;
}

std::vector<std::uint32_t> Paper::render_sheet(int sheet) const { return render_rows(sheet, 0, pixel_height); }

// The notes are drawn over the ink, each impression computed where it lies on
// the whole sheet and kept as far as it falls in the rows asked for.
std::vector<std::uint32_t> Paper::render_rows(int sheet, int first_row, int rows) const {
    first_row = std::clamp(first_row, 0, pixel_height);
    rows = std::clamp(rows, 0, pixel_height - first_row);
    const int row_to = first_row + rows;
    const double sheet_top = sheet * sheet_height;
    auto at = [&](int top, int y, int x) { return static_cast<std::size_t>((top + y - first_row) * pixel_width + x); };
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixel_width) * static_cast<std::size_t>(rows), paper_colour);
    if (const InkedSheet* held = inked(sheet)) {
        for (int row = first_row; row < row_to; ++row) {
            const std::vector<float>& band = held->bands[static_cast<std::size_t>(row / band_rows)];
            if (band.empty()) continue;
            const float* light = band.data() + static_cast<std::size_t>((row % band_rows) * pixel_width);
            std::uint32_t* out = pixels.data() + static_cast<std::size_t>((row - first_row) * pixel_width);
            // Most of a sheet is bare paper, which the mix gives back exactly;
            // ink comes in runs of the same light, mixed once a run.
            float run_light = 1.0f;
            std::uint32_t run_colour = paper_colour;
            for (int x = 0; x < pixel_width; ++x) {
                if (light[x] == 1.0f) continue;
                if (light[x] != run_light) {
                    run_light = light[x];
                    run_colour = mix(ink_colour, paper_colour, run_light);
                }
                out[x] = run_colour;
            }
        }
    }
    for (const MarginNote& note : notes_) {
        if (!reaches(note.y, 8 * note_pitch, sheet)) continue;
        for (std::size_t i = 0; i < note.text.size(); ++i) {
            const Coverage c = impression(glyph_rows(static_cast<std::uint8_t>(note.text[i])),
                                          note.x + static_cast<double>(i * 8) * note_pitch, note.y, note_pitch, note_pitch, Pen::smooth,
                                          sheet_top, first_row, row_to);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    std::uint32_t& pixel = pixels[at(c.top, y, c.left + x)];
                    const float amount = c.amount[static_cast<std::size_t>(y * c.width + x)];
                    if (amount != 0.0f) pixel = mix(pixel, note_colour, amount);
                }
            }
        }
    }
    return pixels;
}

}  // namespace pc
