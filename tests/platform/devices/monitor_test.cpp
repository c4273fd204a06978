// The monitors on the composite output, against what the signal documents.
//
// Mode 6 puts one dot on each period of the 14.31818 MHz dot clock, four to a
// cycle of the 3.579545 MHz colour subcarrier, so a dot pattern that repeats
// every four dots is a periodic signal locked to the colour burst: with the
// burst on an NTSC monitor shows it as one colour (the sixteen patterns give
// the sixteen "artifact colours"), with it off, as the BIOS leaves mode 6, as
// a grey as bright as the pattern's average. The expected colours are not the
// decoder's: each is worked out here from the pattern alone, as an ideal
// decoder would see it -- luminance the mean over one cycle, chrominance the
// cycle's Fourier coefficient at the subcarrier taken against the burst's
// (a square wave of colour 6's phase), then the textbook NTSC YUV-to-RGB
// matrix. The monitor's filters must reach the same answer inside a wide
// field of the pattern.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <set>

#include "devices/monitor.h"

namespace {

constexpr double pi = 3.14159265358979323846;

pc::VideoAdapter mode_6_field(std::uint8_t pattern, bool burst) {
    pc::VideoAdapter video(pc::VideoKind::cga);
    video.mode = 6;
    video.colour_select = 0x0F;                   // white dots on black
    video.mode_control = burst ? 0x1A : 0x1E;     // bit 2: colour burst off
    video.clear(static_cast<std::uint8_t>(pattern << 4 | pattern), static_cast<std::uint8_t>(pattern << 4 | pattern));
    return video;
}

struct Rgb {
    int r, g, b;
};

int channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

int byte_of(double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

// The ideal decoder's colour for a four-dot pattern (leftmost dot in bit 3).
Rgb artifact_colour(std::uint8_t pattern) {
    // Eight samples a cycle, two a dot; a line's first dot starts a cycle
    // (the border before it is a whole number of cycles wide).
    double signal[8];
    for (int k = 0; k < 8; ++k) signal[k] = (pattern >> (3 - k / 2)) & 1 ? 1.0 : 0.0;
    std::complex<double> coefficient{}, burst{};
    double luma = 0;
    for (int k = 0; k < 8; ++k) {
        const std::complex<double> carrier = std::polar(1.0, -2 * pi * k / 8);
        luma += signal[k] / 8;
        coefficient += signal[k] * carrier * (2.0 / 8);
        burst += (k < 4 ? pc::composite::colour_level : 0.0) * carrier * (2.0 / 8);
    }
    // The burst stands at 180 degrees of the hue wheel and sets the gain.
    const std::complex<double> uv = -coefficient * std::conj(burst) / std::norm(burst) * pc::composite::saturation;
    const double u = uv.real(), v = uv.imag();
    return {byte_of(luma + 1.140 * v), byte_of(luma - 0.395 * u - 0.581 * v), byte_of(luma + 2.032 * u)};
}

std::uint32_t centre_pixel(const pc::Frame& frame) { return frame.at(pc::Frame::width / 2, pc::Frame::height / 2); }

TEST(CompositeMonitor, FourDotPatternsShowTheirArtifactColours) {
    std::set<std::uint32_t> seen;
    for (std::uint8_t pattern = 0; pattern < 16; ++pattern) {
        const pc::Frame frame = pc::render_monitor(mode_6_field(pattern, true), 0, pc::Monitor::composite);
        const std::uint32_t pixel = centre_pixel(frame);
        const Rgb expected = artifact_colour(pattern);
        EXPECT_NEAR(channel(pixel, 16), expected.r, 1) << "pattern " << int(pattern);
        EXPECT_NEAR(channel(pixel, 8), expected.g, 1) << "pattern " << int(pattern);
        EXPECT_NEAR(channel(pixel, 0), expected.b, 1) << "pattern " << int(pattern);
        if (pattern != 0x5 && pattern != 0xA) seen.insert(pixel);
    }
    // 0101 and 1010 carry nothing at the subcarrier: both mid grey. The
    // other fourteen are colours of their own.
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_EQ(seen.count(0x808080u), 0u);
    EXPECT_EQ(centre_pixel(pc::render_monitor(mode_6_field(0x0, true), 0, pc::Monitor::composite)), 0x000000u);
    EXPECT_EQ(centre_pixel(pc::render_monitor(mode_6_field(0xF, true), 0, pc::Monitor::composite)), 0xFFFFFFu);
}

TEST(CompositeMonitor, WithoutColourBurstPatternsAreGreys) {
    for (std::uint8_t pattern = 0; pattern < 16; ++pattern) {
        const std::uint32_t pixel =
            centre_pixel(pc::render_monitor(mode_6_field(pattern, false), 0, pc::Monitor::composite));
        const int dots = (pattern & 1) + (pattern >> 1 & 1) + (pattern >> 2 & 1) + (pattern >> 3 & 1);
        const int grey = byte_of(dots / 4.0);
        EXPECT_EQ(pixel, static_cast<std::uint32_t>(grey * 0x010101)) << "pattern " << int(pattern);
    }
}

TEST(CompositeMonitor, ColourBurstIsTheModeRegistersBit) {
    pc::VideoAdapter video(pc::VideoKind::cga);
    for (const auto& [mode_register, burst] :
         {std::pair{0x2C, false}, {0x28, true}, {0x2D, false}, {0x29, true}, {0x2A, true}, {0x2E, false}, {0x1E, false}}) {
        video.mode_control = static_cast<std::uint8_t>(mode_register);
        EXPECT_EQ(pc::colour_burst_on(video), burst) << std::hex << mode_register;
    }
}

TEST(MonochromeMonitors, ShowTheSignalsBrightnessInTheirPhosphor) {
    // A field of white dots at full brightness, black as black, and a
    // half-lit pattern between, whatever the burst.
    for (const pc::Monitor monitor : {pc::Monitor::green, pc::Monitor::amber, pc::Monitor::white}) {
        const std::uint32_t full = centre_pixel(pc::render_monitor(mode_6_field(0xF, true), 0, monitor));
        EXPECT_EQ(centre_pixel(pc::render_monitor(mode_6_field(0x0, true), 0, monitor)), 0x000000u);
        const pc::Frame half = pc::render_monitor(mode_6_field(0xA, false), 0, monitor);
        // Over a cycle the half-lit field averages half the phosphor's brightness.
        double sum = 0;
        for (int x = 0; x < 4; ++x) sum += channel(half.at(pc::Frame::width / 2 + x, 200), 8);
        EXPECT_NEAR(sum / 4, channel(full, 8) / 2.0, 2.0) << pc::monitor_name(monitor);
    }
    EXPECT_GT(channel(centre_pixel(pc::render_monitor(mode_6_field(0xF, true), 0, pc::Monitor::green)), 8),
              channel(centre_pixel(pc::render_monitor(mode_6_field(0xF, true), 0, pc::Monitor::green)), 16));
}

TEST(Monitors, RgbIsTheColourDisplaysFrameAndNamesRoundTrip) {
    pc::VideoAdapter video = mode_6_field(0x9, true);
    EXPECT_EQ(pc::render_monitor(video, 0, pc::Monitor::rgb).pixels, pc::render_screen(video, 0).pixels);
    for (const char* name : {"rgb", "composite", "green", "amber", "white"}) {
        const std::optional<pc::Monitor> monitor = pc::monitor_named(name);
        ASSERT_TRUE(monitor) << name;
        EXPECT_STREQ(pc::monitor_name(*monitor), name);
    }
    EXPECT_FALSE(pc::monitor_named("Composite"));
    EXPECT_FALSE(pc::monitor_named(""));
}

}  // namespace

namespace {

TEST(CrtLook, ScanLineGapsDimAndLightGlowsIntoTheDark) {
    pc::Frame frame;  // black, one lit block in the middle
    for (int y = 200; y < 260; ++y) {
        for (int x = 300; x < 400; ++x) frame.pixels[static_cast<std::size_t>(y * pc::Frame::width + x)] = 0xFFFFFF;
    }
    const pc::Frame look = pc::crt_look(frame);
    const auto green = [&](int x, int y) { return channel(look.at(x, y), 8); };
    EXPECT_EQ(green(350, 230), 255);               // a lit line's first row, its glow on top
    EXPECT_LT(green(350, 231), green(350, 230));   // the gap between two lines
    EXPECT_GT(green(350, 231), 0);
    EXPECT_GT(green(298, 230), 0);                 // glow just beside the block
    EXPECT_EQ(green(290, 230), 0);                 // and none further out
    EXPECT_EQ(green(350, 100), 0);
    EXPECT_EQ(pc::crt_look(pc::Frame{}).pixels, pc::Frame{}.pixels);
}

}  // namespace
