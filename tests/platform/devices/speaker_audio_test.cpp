// The speaker's sound: pitch, aliasing, the counter's timing and incremental rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "devices/speaker_audio.h"
#include "devices/timer_speaker.h"
#include "tables/clock.h"
#include "support/fresh_machine.h"
#include "support/tone_analysis.h"

namespace {

using pc::TimerSpeaker;

constexpr double rate = pc::audio_sample_rate;

std::uint64_t cycles_of(double seconds) { return static_cast<std::uint64_t>(seconds * pc::cpu_hz); }

// Channel 2 programmed and the speaker switched on at cycle 0, as a tone does.
TimerSpeaker sounding(std::uint32_t divisor) {
    TimerSpeaker timer;
    timer.write(0x43, 0xB6, 0);
    timer.write(0x42, static_cast<std::uint8_t>(divisor & 0xFF), 10);
    timer.write(0x42, static_cast<std::uint8_t>((divisor >> 8) & 0xFF), 20);
    timer.write(0x61, 0x33, 30);
    return timer;
}

std::vector<std::int16_t> steady_tone(std::uint32_t divisor, double seconds) {
    return pc::render_speaker(sounding(divisor).events(), cycles_of(seconds));
}

double largest_after(const std::vector<std::int16_t>& samples, double seconds) {
    double largest = 0.0;
    for (std::size_t i = static_cast<std::size_t>(seconds * rate); i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(static_cast<double>(samples[i])));
    }
    return largest;
}

// The tone's spectrum from 0.1 s on (the onset has settled), 16384 samples.
Spectrum settled_spectrum(const std::vector<std::int16_t>& samples) {
    return spectrum_of(samples, 4800, 16384, rate);
}

// A square wave's harmonics lie at multiples of its frequency; anything else
// in the audio band is an alias (or leakage of the window, which stays under
// -92 dB beyond eight bins).
TEST(SpeakerAudio, TonesPeakAtTheTimersPitchWithAliasesBelowMinus80Decibels) {
    struct Case {
        const char* what;
        std::uint32_t divisor;
    };
    const Case cases[] = {
        {"A, 440 Hz", 2711},           {"the BIOS beep, 896 Hz", 1331},
        {"note 12 in octave 8, 13184 Hz", 90},  // 1193182 / 90 = 13257.6 Hz
        {"4403 Hz", 271},              {"19886 Hz", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Spectrum spectrum = settled_spectrum(steady_tone(c.divisor, 0.5));
        const double pitch = pc::timer_hz / static_cast<double>(c.divisor);
        EXPECT_NEAR(spectrum.peak_hz(), pitch, 1.5 * spectrum.bin_hz);

        const double fundamental = spectrum.amplitude[spectrum.peak_bin()];
        double worst = 0.0, worst_hz = 0.0;
        for (std::size_t bin = 0; bin < spectrum.amplitude.size(); ++bin) {
            const double hz = static_cast<double>(bin) * spectrum.bin_hz;
            if (hz < 40.0) continue;  // the DC block's own skirt
            const double harmonic = std::round(hz / pitch);
            if (harmonic >= 1 && std::abs(hz - harmonic * pitch) <= 8 * spectrum.bin_hz) continue;
            if (spectrum.amplitude[bin] > worst) {
                worst = spectrum.amplitude[bin];
                worst_hz = hz;
            }
        }
        EXPECT_LT(decibels(worst / fundamental), -80.0) << "strongest alias at " << worst_hz << " Hz";
    }
}

// Fundamentals at or above the Nyquist frequency leave only their mean level,
// which the DC block takes away: nothing folds back into the audio band.
TEST(SpeakerAudio, UltrasonicCountsAreSilentOnceTheOnsetHasPassed) {
    for (const std::uint32_t divisor : {1u, 2u, 3u, 7u, 25u, 41u, 49u}) {
        SCOPED_TRACE(divisor);
        EXPECT_LE(largest_after(steady_tone(divisor, 0.4), 0.2), 1.0);
    }
}

TEST(SpeakerAudio, AChirpThroughUltrasonicCountsDoesNotFoldBack) {
    // Even counts 48 down to 2 (24.9 kHz to 597 kHz), one every 2.86 ms.
    TimerSpeaker timer = sounding(48);
    std::uint64_t cycle = cycles_of(0.2);
    for (std::uint32_t divisor = 48; divisor >= 2; divisor -= 2) {
        timer.write(0x42, static_cast<std::uint8_t>(divisor), cycle);
        timer.write(0x42, 0, cycle + 10);
        cycle += 13670;
    }
    const auto samples = pc::render_speaker(timer.events(), cycle);
    EXPECT_LE(largest_after(samples, 0.2), 1.0);
}

// Where the output first falls: a falling edge is a steep drop of the level.
double first_fall_ms(const std::vector<std::int16_t>& samples) {
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] - samples[i - 1] < -5000) return 1000.0 * static_cast<double>(i) / rate;
    }
    return -1.0;
}

TEST(SpeakerAudio, ACountTakesEffectAsTheCounterLoadsIt) {
    // Count 60000: the first high half lasts 30000 ticks, 25.14 ms.
    struct Write {
        double ms;
        std::uint16_t port;
        std::uint8_t value;
    };
    struct Case {
        const char* what;
        std::vector<Write> writes;
        double fall_ms;
    };
    const Case cases[] = {
        {"running: a new count waits for the end of the half-cycle", {{5, 0x42, 0xE8}, {5, 0x42, 0x03}}, 25.14},
        {"after a control word the new count starts at once",
         {{5, 0x43, 0xB6}, {5, 0x42, 0xE8}, {5, 0x42, 0x03}}, 5.0 + 500 * 4 / pc::cpu_hz * 1000},
        {"a rising gate starts a fresh period", {{5, 0x61, 0x32}, {8, 0x61, 0x33}}, 8.0 + 25.14},
        {"a count loaded with the gate low starts with the gate",
         {{5, 0x61, 0x32}, {6, 0x42, 0xE8}, {6, 0x42, 0x03}, {8, 0x61, 0x33}}, 8.0 + 500 * 4 / pc::cpu_hz * 1000},
        {"a count waiting when the gate falls is overtaken by one written with the gate low",
         {{5, 0x42, 0x50}, {5, 0x42, 0xC3}, {6, 0x61, 0x32}, {7, 0x42, 0xE8}, {7, 0x42, 0x03}, {8, 0x61, 0x33}},
         8.0 + 500 * 4 / pc::cpu_hz * 1000},
        {"a count waiting when the gate falls starts with the gate",
         {{5, 0x42, 0xE8}, {5, 0x42, 0x03}, {6, 0x61, 0x32}, {8, 0x61, 0x33}}, 8.0 + 500 * 4 / pc::cpu_hz * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerSpeaker timer = sounding(60000);
        std::uint64_t last = 0;
        for (const Write& write : c.writes) {
            last = std::max(last + 10, cycles_of(write.ms / 1000));
            timer.write(write.port, write.value, last);
        }
        EXPECT_NEAR(first_fall_ms(pc::render_speaker(timer.events(), cycles_of(0.1))), c.fall_ms, 0.2);
    }
}

// The window frontend pulls sound in blocks while the program runs; what it
// hears must be the very samples of the whole-run file.
TEST(SpeakerAudio, RenderingInBlocksGivesTheWholeRunsSamples) {
    TimerSpeaker timer;
    pc::SpeakerSynth live;
    std::vector<std::int16_t> heard;
    std::uint64_t now = 0;
    std::srand(7);
    auto run = [&](double seconds) {
        const std::uint64_t end = now + cycles_of(seconds);
        while (now < end) {  // the frontend wakes at uneven moments
            now = std::min(end, now + 1 + static_cast<std::uint64_t>(std::rand() % 40000));
            live.render(timer.events(), now, heard);
        }
    };
    auto out = [&](std::uint16_t port, std::uint8_t value) {
        now += 10;
        timer.write(port, value, now);
    };
    out(0x42, 0x97), out(0x42, 0x0A), out(0x61, 0x33);  // 440 Hz
    run(0.1);
    out(0x42, 90), out(0x42, 0);                          // 13258 Hz from the next half-cycle
    run(0.05);
    for (int divisor = 60; divisor > 0; --divisor) {      // a chirp up to divisor 1
        out(0x43, 0xB6), out(0x42, static_cast<std::uint8_t>(divisor)), out(0x42, 0), out(0x61, 0x33);
        run(0.002);
    }
    out(0x61, 0x30);
    run(0.05);
    out(0x61, 0x32);                                      // speaker on, gate off: a click
    run(0.03);

    const std::vector<std::int16_t> whole = pc::render_speaker(timer.events(), now);
    live.finish(timer.events(), now, heard);
    ASSERT_EQ(heard.size(), whole.size());
    EXPECT_EQ(heard, whole);
    EXPECT_EQ(whole.size(), static_cast<std::size_t>(static_cast<double>(now) / pc::cpu_hz * rate));
    EXPECT_GT(largest_after(whole, 0.0), 8000.0);
}

TEST(SpeakerAudio, NothingSoundsWhileTheSpeakerBitIsClear) {
    TimerSpeaker timer;
    timer.write(0x42, 0x97, 10);
    timer.write(0x42, 0x0A, 20);
    timer.write(0x61, 0x31, 30);  // gate open, speaker not connected
    const auto samples = pc::render_speaker(timer.events(), cycles_of(0.2));
    EXPECT_EQ(largest_after(samples, 0.0), 0.0);
}

class BiosBell : public FreshMachine {};

TEST_F(BiosBell, TheTeletypeBellSounds896HertzForHalfASecond) {
    pc::Registers in, out;
    in.ax.x = 0x0E07;
    pc::int86(0x10, in, out);
    machine.spend(cycles_of(0.2));
    const auto samples = pc::render_speaker(machine.speaker.events(), machine.clock.cycles());
    const Spectrum spectrum = settled_spectrum(samples);
    EXPECT_NEAR(spectrum.peak_hz(), pc::timer_hz / 1331.0, 1.5 * spectrum.bin_hz);
    std::size_t loud = 0;
    for (std::int16_t sample : samples) loud += std::abs(sample) > 5000;
    EXPECT_NEAR(static_cast<double>(loud) / rate, 0.5, 0.05);  // loud through most of each half-wave
}

}  // namespace
