#include "devices/monitor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace pc {

namespace {

struct MonitorName {
    Monitor monitor;
    const char* name;
};

constexpr MonitorName monitor_table[] = {
    {Monitor::rgb, "rgb"},     {Monitor::composite, "composite"}, {Monitor::green, "green"},
    {Monitor::amber, "amber"}, {Monitor::white, "white"},
};

// Phosphor colours at full brightness, 0xRRGGBB.
constexpr std::uint32_t phosphor_green = 0x33FF66;  // P1
constexpr std::uint32_t phosphor_amber = 0xFFB000;
constexpr std::uint32_t phosphor_white = 0xF4F4FF;  // P4, a little blue

using composite::samples_per_cycle;
constexpr int samples_per_line = Frame::width * composite::samples_per_dot;  // a frame pixel is a 640-dot dot
constexpr double pi = 3.14159265358979323846;

// The level colour `colour` puts on the signal at sample `k` of a line.
double signal_level(std::uint8_t colour, int k) {
    const int rgb = colour & 7;
    bool high = rgb == 7;
    if (rgb != 0 && rgb != 7) {
        high = ((k - composite::colour_delay[rgb]) % samples_per_cycle + samples_per_cycle) % samples_per_cycle <
               samples_per_cycle / 2;
    }
    return (high ? composite::colour_level : 0.0) + ((colour & 8) ? composite::intensity_level : 0.0);
}

// The line's signal, from a row of display.h's dots (two to a byte).
void line_signal(const std::uint8_t* row, double* signal) {
    for (int pair = 0; pair < IndexedFrame::row_bytes; ++pair) {
        const std::uint8_t colours[2] = {static_cast<std::uint8_t>(row[pair] >> 4),
                                         static_cast<std::uint8_t>(row[pair] & 0x0F)};
        for (int half = 0; half < 2; ++half) {
            const int dot = pair * 2 + half;
            for (int s = 0; s < composite::samples_per_dot; ++s) {
                const int k = dot * composite::samples_per_dot + s;
                signal[k] = signal_level(colours[half], k);
            }
        }
    }
}

// A subcarrier period's average around each sample: nine taps, the ends
// halved, so that the subcarrier and its harmonics cancel exactly. The line
// is held at its end samples beyond them; a running sum of seven does the rest.
template <typename T>
void period_average(const T* in, T* out, int count) {
    auto at = [&](int k) { return in[std::clamp(k, 0, count - 1)]; };
    T inner{};  // in[k-3] .. in[k+3]
    for (int t = -3; t <= 3; ++t) inner += at(t);
    for (int k = 0; k < count; ++k) {
        out[k] = (inner + (at(k - 4) + at(k + 4)) * 0.5) / static_cast<double>(samples_per_cycle);
        inner += at(k + 4) - at(k - 3);
    }
}

// The subcarrier as e^{-i w k}, one period.
const std::array<std::complex<double>, samples_per_cycle>& carrier() {
    static const std::array<std::complex<double>, samples_per_cycle> table = [] {
        std::array<std::complex<double>, samples_per_cycle> values{};
        for (int k = 0; k < samples_per_cycle; ++k) values[static_cast<std::size_t>(k)] = std::polar(1.0, -2 * pi * k / samples_per_cycle);
        return values;
    }();
    return table;
}

// The colour burst's phasor: colour 6's square wave at the colour level.
std::complex<double> burst_phasor() {
    std::complex<double> sum{};
    for (int k = 0; k < samples_per_cycle; ++k) sum += signal_level(6, k) * carrier()[static_cast<std::size_t>(k)];
    return sum * (2.0 / samples_per_cycle);
}

std::uint8_t to_byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::uint32_t rgb_pixel(double r, double g, double b) {
    return static_cast<std::uint32_t>(to_byte(r)) << 16 | static_cast<std::uint32_t>(to_byte(g)) << 8 | to_byte(b);
}

// One line through an NTSC colour monitor; `pixels` gets Frame::width.
void decode_colour(const double* signal, bool colour_burst, std::uint32_t* pixels) {
    std::vector<double> luma(samples_per_line);
    period_average(signal, luma.data(), samples_per_line);
    std::vector<std::complex<double>> chroma(samples_per_line), once(samples_per_line), twice(samples_per_line);
    if (colour_burst) {
        for (int k = 0; k < samples_per_line; ++k) {
            chroma[static_cast<std::size_t>(k)] = (signal[k] - luma[static_cast<std::size_t>(k)]) *
                                                  carrier()[static_cast<std::size_t>(k % samples_per_cycle)] * 2.0;
        }
        // Twice over: the chroma's narrower band.
        period_average(chroma.data(), once.data(), samples_per_line);
        period_average(once.data(), twice.data(), samples_per_line);
    }
    // Demodulated against the burst, whose phase the NTSC hue wheel puts at
    // 180 degrees; the burst's size sets the gain.
    static const std::complex<double> burst = burst_phasor();
    const std::complex<double> to_uv = -std::conj(burst) / std::norm(burst) * composite::saturation;
    for (int x = 0; x < Frame::width; ++x) {
        double y = 0;
        std::complex<double> uv{};
        for (int s = 0; s < composite::samples_per_dot; ++s) {
            const std::size_t k = static_cast<std::size_t>(x * composite::samples_per_dot + s);
            y += luma[k];
            uv += twice[k];
        }
        y /= composite::samples_per_dot;
        uv *= to_uv / static_cast<double>(composite::samples_per_dot);
        const double u = uv.real(), v = uv.imag();
        pixels[x] = rgb_pixel(y + 1.140 * v, y - 0.395 * u - 0.581 * v, y + 2.032 * u);
    }
}

// One line through a monochrome monitor: the signal as it is, with no
// chroma trap, softened by the monitor's bandwidth (a Gaussian of one sample:
// three quarters of the subcarrier's stripes kept, a third of single dots').
void decode_mono(const double* signal, std::uint32_t phosphor, std::uint32_t* pixels) {
    const double r = (phosphor >> 16 & 0xFF) / 255.0, g = (phosphor >> 8 & 0xFF) / 255.0, b = (phosphor & 0xFF) / 255.0;
    static const std::array<double, 7> taps = [] {
        std::array<double, 7> values{};
        double sum = 0;
        for (int t = -3; t <= 3; ++t) sum += values[static_cast<std::size_t>(t + 3)] = std::exp(-0.5 * t * t);
        for (double& value : values) value /= sum;
        return values;
    }();
    std::vector<double> level(samples_per_line);
    for (int k = 0; k < samples_per_line; ++k) {
        double sum = 0;
        for (int t = -3; t <= 3; ++t) sum += taps[static_cast<std::size_t>(t + 3)] * signal[std::clamp(k + t, 0, samples_per_line - 1)];
        level[static_cast<std::size_t>(k)] = sum;
    }
    for (int x = 0; x < Frame::width; ++x) {
        const std::size_t k = static_cast<std::size_t>(x * composite::samples_per_dot);
        const double brightness = (level[k] + level[k + 1]) / 2;
        pixels[x] = rgb_pixel(brightness * r, brightness * g, brightness * b);
    }
}

}  // namespace

std::optional<Monitor> monitor_named(std::string_view name) {
    for (const MonitorName& entry : monitor_table) {
        if (name == entry.name) return entry.monitor;
    }
    return std::nullopt;
}

const char* monitor_name(Monitor monitor) {
    for (const MonitorName& entry : monitor_table) {
        if (entry.monitor == monitor) return entry.name;
    }
    return "rgb";
}

const char* monitor_names() { return "rgb|composite|green|amber|white"; }

bool colour_burst_on(const VideoAdapter& video) { return (video.mode_control & 0x04) == 0; }

Frame monitor_frame(const IndexedFrame& dots, bool colour_burst, Monitor monitor) {
    if (monitor == Monitor::rgb) return rgbi_frame(dots);
    Frame frame;
    std::vector<double> signal(samples_per_line);
    for (int y = 0; y < Frame::height; ++y) {
        std::uint32_t* pixels = frame.pixels.data() + static_cast<std::size_t>(y) * Frame::width;
        // Each scan line is in the frame twice: the second copy is the first's.
        if (y > 0 && std::memcmp(dots.row(y), dots.row(y - 1), IndexedFrame::row_bytes) == 0) {
            std::memcpy(pixels, pixels - Frame::width, Frame::width * sizeof *pixels);
            continue;
        }
        line_signal(dots.row(y), signal.data());
        switch (monitor) {
            case Monitor::composite: decode_colour(signal.data(), colour_burst, pixels); break;
            case Monitor::green: decode_mono(signal.data(), phosphor_green, pixels); break;
            case Monitor::amber: decode_mono(signal.data(), phosphor_amber, pixels); break;
            case Monitor::white: decode_mono(signal.data(), phosphor_white, pixels); break;
            case Monitor::rgb: break;
        }
    }
    return frame;
}

// The glow is the frame blurred (a 5 x 3 box) and added at a quarter; the
// second row of every scan line is shown at 60 %. In whole numbers: it runs
// on every frame a window or page shows.
Frame crt_look(const Frame& frame) {
    constexpr int radius_x = 2, radius_y = 1;
    constexpr int area = (2 * radius_x + 1) * (2 * radius_y + 1);
    constexpr int glow_parts = 4, gap_percent = 60;  // glow: sum / area / glow_parts
    constexpr int width = Frame::width, height = Frame::height;
    // Each channel's sums over five neighbours in a row, rows side by side.
    std::vector<std::uint32_t> across(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = frame.pixels.data() + static_cast<std::size_t>(y) * width;
        std::uint32_t* out = across.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            std::uint32_t r = 0, g = 0, b = 0;
            for (int t = -radius_x; t <= radius_x; ++t) {
                const std::uint32_t pixel = row[std::clamp(x + t, 0, width - 1)];
                r += pixel >> 16 & 0xFF;
                g += pixel >> 8 & 0xFF;
                b += pixel & 0xFF;
            }
            out[3 * x] = r;
            out[3 * x + 1] = g;
            out[3 * x + 2] = b;
        }
    }
    Frame out;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* rows[3];
        for (int t = -radius_y; t <= radius_y; ++t) {
            rows[t + radius_y] = across.data() + static_cast<std::size_t>(std::clamp(y + t, 0, height - 1)) * width * 3;
        }
        const std::uint32_t level = (y % 2 == 1) ? gap_percent : 100;
        const std::uint32_t* source = frame.pixels.data() + static_cast<std::size_t>(y) * width;
        std::uint32_t* target = out.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint32_t shown = 0;
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const std::size_t at = static_cast<std::size_t>(3 * x + c);
                const std::uint32_t blur = rows[0][at] + rows[1][at] + rows[2][at];
                const std::uint32_t value =
                    (source[x] >> shift & 0xFF) * level / 100 + blur / (area * glow_parts);
                shown |= std::min<std::uint32_t>(value, 255) << shift;
            }
            target[x] = shown;
        }
    }
    return out;
}

Frame render_monitor(const VideoAdapter& video, std::uint8_t active_page, Monitor monitor) {
    return monitor_frame(render_screen_indices(video, active_page), colour_burst_on(video), monitor);
}

}  // namespace pc
