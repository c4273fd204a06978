#include "devices/paper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "tables/rom_font.h"

namespace pc {

namespace {

constexpr std::uint32_t paper_colour = 0xFFFFFF;
constexpr std::uint32_t ink_colour = 0x1A1A26;   // blue-black ribbon ink
constexpr std::uint32_t note_colour = 0xC82828;  // the reader's red pencil

constexpr double note_pitch = 1.0 / 112;

// How much of a pixel `samples` of its 16 cover, 0 to 1.
float amount_of(std::uint8_t samples) { return static_cast<float>(samples) / Imprint::samples_per_pixel; }

bool has_dots(const GlyphRows& rows) {
    return std::any_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row != 0; });
}

// Whether an impression made at y, `height` inches tall, reaches sheet
// `sheet`: the same sums render and lay by.
bool reaches(double y, double height, int sheet) {
    const double sheet_top = sheet * Paper::sheet_height;
    return !(y + height <= sheet_top || y >= sheet_top + Paper::sheet_height);
}

std::uint32_t mix(std::uint32_t from, std::uint32_t to, double amount) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        result |= static_cast<std::uint32_t>(std::lround(a + (b - a) * amount)) << shift;
    }
    return result;
}

// The values a function last gave for a few keys, a slot for each by the
// key's bits: a sheet's ink comes in a few shades, met again and again.
template <typename Value>
class Recent {
public:
    template <typename Make>
    Value get(std::uint32_t key, Make make) {
        const std::size_t slot = (key * 0x9E3779B1u) >> 24;
        if (!held_[slot] || keys_[slot] != key) {
            keys_[slot] = key;
            values_[slot] = make();
            held_[slot] = true;
        }
        return values_[slot];
    }

private:
    std::array<std::uint32_t, 256> keys_{};
    std::array<Value, 256> values_{};
    std::array<bool, 256> held_{};
};

}  // namespace

GlyphRows glyph_rows(std::uint8_t code) {
    GlyphRows rows{};
    for (std::size_t r = 0; r < 8; ++r) rows[r] = rom_font_8x8[code][r];
    return rows;
}

Paper::Paper(double ink) : ink_(ink) {
    for (std::uint8_t samples = 0; samples <= Imprint::samples_per_pixel; ++samples) {
        light_kept_[samples] = static_cast<float>(1.0 - ink_ * amount_of(samples));
    }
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
        if (!reaches(s.y, height, sheet)) continue;
        // The cell's top-left in pixels of the sheet: the whole pixel it
        // lies in and where within it.
        const double x = s.x * dots_per_inch, y = (s.y - sheet * sheet_height) * dots_per_inch;
        const double whole_x = std::floor(x), whole_y = std::floor(y);
        if (!(std::abs(whole_x) <= 1e6)) continue;  // far off the sheet: no ink reaches it
        pending_.push_back({{s.rows, s.pen, x - whole_x, y - whole_y, s.column_pitch * dots_per_inch, s.row_pitch * dots_per_inch},
                            sheet,
                            static_cast<int>(whole_x),
                            static_cast<int>(whole_y)});
    }
    if (pending_.size() >= pending_limit) lay_pending();
}

// The strikes waiting are laid in the order struck, so that the ink comes
// out as if each were laid at once.
void Paper::lay_pending() const {
    for (const Pending& p : pending_) {
        if (lay(imprints_.of(p.key), p.x, p.y, p.sheet)) sheet_count_ = std::max(sheet_count_, p.sheet + 1);
    }
    pending_.clear();
}

Paper::InkedSheet::InkedSheet(int sheet) : number(sheet), shades(pixel_height / band_rows), after(1) { after[0].fill(-1); }

int Paper::InkedSheet::shade_after(int shade, std::uint8_t samples,
                                   const std::array<float, Imprint::samples_per_pixel + 1>& kept) {
    const auto from = static_cast<std::size_t>(shade);
    if (const int known = after[from][samples]; known >= 0) return known;
    const float light = lights[from] * kept[samples];
    auto made = static_cast<std::size_t>(std::find(lights.begin(), lights.end(), light) - lights.begin());
    if (made == lights.size()) {
        if (made == 256) return -1;
        lights.push_back(light);
        after.emplace_back().fill(-1);
    }
    after[from][samples] = static_cast<std::int16_t>(made);
    return static_cast<int>(made);
}

void Paper::InkedSheet::widen() {
    wide.resize(shades.size());
    for (std::size_t band = 0; band < shades.size(); ++band) {
        if (shades[band].empty()) continue;
        wide[band].resize(shades[band].size());
        std::transform(shades[band].begin(), shades[band].end(), wide[band].begin(),
                       [&](std::uint8_t shade) { return lights[shade]; });
    }
    shades = {};
}

// Whether any ink landed on the sheet.
bool Paper::lay(const Imprint& imprint, int x, int y, int sheet) const {
    const int left = std::max(0, x + imprint.left), right = std::min(pixel_width, x + imprint.left + imprint.width);
    const int top = std::max(0, y + imprint.top), bottom = std::min(pixel_height, y + imprint.top + imprint.height);
    if (left >= right) return false;
    InkedSheet* held = nullptr;
    constexpr auto band_size = static_cast<std::size_t>(band_rows) * pixel_width;
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* samples = imprint.samples.data() +
                                      static_cast<std::size_t>((row - y - imprint.top) * imprint.width + (left - x - imprint.left));
        const int width = right - left;
        if (std::all_of(samples, samples + width, [](std::uint8_t count) { return count == 0; })) continue;
        if (!held) {
            auto place = std::find_if(inked_.begin(), inked_.end(), [&](const InkedSheet& inked) { return inked.number == sheet; });
            if (place == inked_.end()) {
                inked_.emplace_back(sheet);
                place = inked_.end() - 1;
            }
            held = &*place;
        }
        const auto band = static_cast<std::size_t>(row / band_rows);
        const auto offset = static_cast<std::size_t>((row % band_rows) * pixel_width + left);
        int i = 0;
        if (held->wide.empty()) {
            std::vector<std::uint8_t>& shades = held->shades[band];
            if (shades.empty()) shades.assign(band_size, 0);
            std::uint8_t* shade = shades.data() + offset;
            // Held in a local: a byte stored through `shade` might otherwise be the table's own pointer.
            const auto* after = held->after.data();
            for (; i < width; ++i) {
                if (samples[i] == 0) continue;
                int next = after[shade[i]][samples[i]];
                if (next < 0) {
                    next = held->shade_after(shade[i], samples[i], light_kept_);
                    if (next < 0) break;  // out of shades: the rest as lights
                    after = held->after.data();
                }
                shade[i] = static_cast<std::uint8_t>(next);
            }
            if (i == width) continue;
            held->widen();
        }
        std::vector<float>& lights = held->wide[band];
        if (lights.empty()) lights.assign(band_size, 1.0f);
        float* light = lights.data() + offset;
        for (; i < width; ++i) {
            if (samples[i] != 0) light[i] *= light_kept_[samples[i]];  // none would multiply by exactly 1
        }
    }
    return held != nullptr;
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
        for (std::size_t band = 0; band < held.bands(); ++band) bands += held.band_inked(band);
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
    FinishedSheet sheet = render_finished(taken_);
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

std::vector<std::uint32_t> Paper::render_rows(int sheet, int first_row, int rows) const {
    first_row = std::clamp(first_row, 0, pixel_height);
    rows = std::clamp(rows, 0, pixel_height - first_row);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixel_width) * static_cast<std::size_t>(rows));
    render_into(sheet, first_row, rows, pixels.data());
    return pixels;
}

// A band of rows at a time, each pixel's colour numbered as it first comes;
// a row like the one above is that row again, and a band without ink or
// notes is bare paper.
FinishedSheet Paper::render_finished(int sheet) const {
    FinishedSheet finished{sheet, {}, {}, std::vector<std::uint32_t>(pixel_height), {}};
    const InkedSheet* held = inked(sheet);
    const auto width = static_cast<std::size_t>(pixel_width);
    // The bands a note reaches (its imprint lies within a few pixels of its cell).
    std::vector<bool> noted(pixel_height / band_rows, false);
    for (const MarginNote& note : notes_) {
        if (!reaches(note.y, 8 * note_pitch, sheet)) continue;
        const double top = (note.y - sheet * sheet_height) * dots_per_inch;
        const int from = static_cast<int>(std::clamp(std::floor(top) - 4, 0.0, double(pixel_height - 1)));
        const int to = static_cast<int>(std::clamp(std::ceil(top + 8 * note_pitch * dots_per_inch) + 4, 0.0, double(pixel_height - 1)));
        for (int band = from / band_rows; band <= to / band_rows; ++band) noted[static_cast<std::size_t>(band)] = true;
    }
    std::vector<std::uint32_t> band(band_rows * width);
    std::unordered_map<std::uint32_t, std::uint8_t> numbers;
    Recent<int> recent_numbers, light_numbers;  // by colour, by light
    std::array<std::int16_t, 256> shade_numbers;  // by shade; -1 not yet numbered
    shade_numbers.fill(-1);
    constexpr std::size_t most_colours = 256;
    // A colour's palette number, the colour added as it first comes; -1 past most_colours.
    auto number_of = [&](std::uint32_t colour) {
        return recent_numbers.get(colour, [&]() -> int {
            const auto [place, added] = numbers.try_emplace(colour, static_cast<std::uint8_t>(finished.palette.size()));
            if (added) {
                if (finished.palette.size() == most_colours) return -1;
                finished.palette.push_back(colour);
            }
            return place->second;
        });
    };
    std::uint32_t kept = 0;  // rows
    finished.rows.reserve(width * pixel_height);  // address space only: the pages come as rows are kept
    bool above_bare = false;                      // the row above is bare paper
    const std::uint8_t* above_shades = nullptr;   // the row above's shades, when it was made of them
    // Row `row` is written as a new row, then let go of if it is the one above again.
    auto keep = [&](int row, const std::uint8_t* indices) {
        if (kept > 0 && std::equal(indices, indices + width, finished.rows.data() + (kept - 1) * width)) {
            finished.rows.resize(kept * width);
            finished.row_at[static_cast<std::size_t>(row)] = kept - 1;
            return;
        }
        finished.row_at[static_cast<std::size_t>(row)] = kept++;
    };
    auto new_row = [&] {
        finished.rows.resize((kept + 1) * width);
        return finished.rows.data() + kept * width;
    };
    for (int first = 0; first < pixel_height; first += band_rows) {
        const auto index = static_cast<std::size_t>(first / band_rows);
        const bool bare = !noted[index] && (!held || !held->band_inked(index));
        if (bare && above_bare) {
            std::fill_n(finished.row_at.begin() + first, band_rows, kept - 1);
            above_shades = nullptr;
            continue;
        }
        if (!noted[index]) {
            // Straight from the shades to the palette: bare paper, or the ink's few shades.
            // The paper and each shade are numbered as they first come, row by row.
            const std::uint8_t* shades = bare || !held->wide.empty() ? nullptr : held->shades[index].data();
            const std::vector<float>* lights = bare || held->wide.empty() ? nullptr : &held->wide[index];
            for (int row = first; row < first + band_rows; ++row) {
                const std::uint8_t* shade = shades ? shades + static_cast<std::size_t>(row - first) * width : nullptr;
                // Shades like the row above's: the same row again, and as bare or not.
                if (shade && above_shades && std::equal(shade, shade + width, above_shades)) {
                    finished.row_at[static_cast<std::size_t>(row)] = finished.row_at[static_cast<std::size_t>(row - 1)];
                    above_shades = shade;
                    continue;
                }
                above_shades = shade;
                std::uint8_t* indices = new_row();
                bool all_paper = true;
                if (shade) {
                    // Each pixel looked up, a shade not yet numbered numbered as it comes.
                    unsigned any_ink = 0;
                    for (std::size_t x = 0; x < width; ++x) {
                        int number = shade_numbers[shade[x]];
                        if (number < 0) {
                            number = shade[x] == 0 ? number_of(paper_colour)
                                                   : number_of(mix(ink_colour, paper_colour, held->lights[shade[x]]));
                            if (number < 0) return {sheet, {}, {}, {}, render_sheet(sheet)};
                            shade_numbers[shade[x]] = static_cast<std::int16_t>(number);
                        }
                        indices[x] = static_cast<std::uint8_t>(number);
                        any_ink |= shade[x];
                    }
                    all_paper = any_ink == 0;
                } else if (!lights) {
                    const int paper = number_of(paper_colour);
                    if (paper < 0) return {sheet, {}, {}, {}, render_sheet(sheet)};
                    std::fill_n(indices, width, static_cast<std::uint8_t>(paper));
                } else {
                    const float* light = lights->data() + static_cast<std::size_t>(row - first) * width;
                    float run_light = light[0];
                    int number = -1;
                    for (std::size_t x = 0; x < width; ++x) {
                        if (number < 0 || light[x] != run_light) {
                            run_light = light[x];
                            number = run_light == 1.0f ? number_of(paper_colour)
                                                       : light_numbers.get(std::bit_cast<std::uint32_t>(run_light), [&] {
                                                             return number_of(mix(ink_colour, paper_colour, run_light));
                                                         });
                            if (number < 0) return {sheet, {}, {}, {}, render_sheet(sheet)};
                            all_paper = all_paper && run_light == 1.0f;
                        }
                        indices[x] = static_cast<std::uint8_t>(number);
                    }
                }
                keep(row, indices);
                above_bare = all_paper;
            }
            continue;
        }
        above_shades = nullptr;
        // With a note: the colours drawn, then numbered.
        render_into(sheet, first, band_rows, band.data());
        for (int row = first; row < first + band_rows; ++row) {
            const std::uint32_t* colours = band.data() + static_cast<std::size_t>(row - first) * width;
            std::uint8_t* indices = new_row();
            std::uint32_t last = ~std::uint32_t{0};
            int number = 0;
            for (std::size_t x = 0; x < width; ++x) {
                if (colours[x] != last) {
                    last = colours[x];
                    number = number_of(last);
                    if (number < 0) return {sheet, {}, {}, {}, render_sheet(sheet)};
                }
                indices[x] = static_cast<std::uint8_t>(number);
            }
            keep(row, indices);
            above_bare = std::all_of(colours, colours + width, [](std::uint32_t colour) { return colour == paper_colour; });
        }
    }
    return finished;
}

std::vector<std::uint32_t> FinishedSheet::colours() const {
    if (row_at.empty()) return pixels;
    const std::size_t width = rows.size() / std::max<std::size_t>(1, *std::max_element(row_at.begin(), row_at.end()) + 1);
    std::vector<std::uint32_t> all(row_at.size() * width);
    for (std::size_t y = 0; y < row_at.size(); ++y) {
        const std::uint8_t* numbers = rows.data() + row_at[y] * width;
        std::transform(numbers, numbers + width, all.begin() + static_cast<std::ptrdiff_t>(y * width), [&](std::uint8_t i) { return palette[i]; });
    }
    return all;
}

// The notes are drawn over the ink, each impression computed where it lies on
// the whole sheet and kept as far as it falls in the rows asked for.
void Paper::render_into(int sheet, int first_row, int rows, std::uint32_t* pixels) const {
    const int row_to = first_row + rows;
    std::fill(pixels, pixels + static_cast<std::size_t>(pixel_width) * static_cast<std::size_t>(rows), paper_colour);
    const double sheet_top = sheet * sheet_height;
    if (const InkedSheet* held = inked(sheet); held && held->wide.empty()) {
        std::array<std::uint32_t, 256> colours{};
        for (std::size_t shade = 0; shade < held->lights.size(); ++shade) {
            colours[shade] = mix(ink_colour, paper_colour, held->lights[shade]);
        }
        for (int row = first_row; row < row_to; ++row) {
            const std::vector<std::uint8_t>& band = held->shades[static_cast<std::size_t>(row / band_rows)];
            if (band.empty()) continue;
            const std::uint8_t* shade = band.data() + static_cast<std::size_t>((row % band_rows) * pixel_width);
            std::uint32_t* out = pixels + static_cast<std::size_t>((row - first_row) * pixel_width);
            for (int x = 0; x < pixel_width; ++x) {
                if (shade[x] != 0) out[x] = colours[shade[x]];
            }
        }
    } else if (held) {
        Recent<std::uint32_t> shades;
        for (int row = first_row; row < row_to; ++row) {
            const std::vector<float>& band = held->wide[static_cast<std::size_t>(row / band_rows)];
            if (band.empty()) continue;
            const float* light = band.data() + static_cast<std::size_t>((row % band_rows) * pixel_width);
            std::uint32_t* out = pixels + static_cast<std::size_t>((row - first_row) * pixel_width);
            // Most of a sheet is bare paper, which the mix gives back exactly;
            // ink comes in runs of the same light, and in a few lights.
            float run_light = 1.0f;
            std::uint32_t run_colour = paper_colour;
            for (int x = 0; x < pixel_width; ++x) {
                if (light[x] == 1.0f) continue;
                if (light[x] != run_light) {
                    run_light = light[x];
                    run_colour = shades.get(std::bit_cast<std::uint32_t>(run_light),
                                            [&] { return mix(ink_colour, paper_colour, run_light); });
                }
                out[x] = run_colour;
            }
        }
    }
    for (const MarginNote& note : notes_) {
        if (!reaches(note.y, 8 * note_pitch, sheet)) continue;
        for (std::size_t i = 0; i < note.text.size(); ++i) {
            const double x = (note.x + static_cast<double>(i * 8) * note_pitch) * dots_per_inch;
            const double y = (note.y - sheet_top) * dots_per_inch;
            const double whole_x = std::floor(x), whole_y = std::floor(y);
            if (!(std::abs(whole_x) <= 1e6 && std::abs(whole_y) <= 1e6)) continue;
            const Imprint& c = imprints_.of({glyph_rows(static_cast<std::uint8_t>(note.text[i])), Pen::smooth, x - whole_x,
                                             y - whole_y, note_pitch * dots_per_inch, note_pitch * dots_per_inch});
            const int left = static_cast<int>(whole_x) + c.left, top = static_cast<int>(whole_y) + c.top;
            for (int row = std::max(first_row, top); row < std::min(row_to, top + c.height); ++row) {
                for (int column = std::max(0, left); column < std::min(pixel_width, left + c.width); ++column) {
                    const std::uint8_t samples = c.samples[static_cast<std::size_t>((row - top) * c.width + (column - left))];
                    std::uint32_t& pixel = pixels[static_cast<std::size_t>((row - first_row) * pixel_width + column)];
                    if (samples != 0) pixel = mix(pixel, note_colour, amount_of(samples));
                }
            }
        }
    }
}

}  // namespace pc
