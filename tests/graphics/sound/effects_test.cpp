// Sound effects: the divisors they write, in order, and the pace they keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/sound/effects.h"
#include "graphics/sound/effects_internal.h"
#include "graphics/sound/keyboard.h"
#include "graphics/sound/sound_test_machine.h"
#include "graphics/sound/tones.h"
#include "graphics/sound/tones_internal.h"
#include "devices/speaker_audio.h"
#include "tables/clock.h"
#include "support/tone_analysis.h"

namespace {

// Plays each sound effect on a simulated PC, then checks the bytes it sent to the timer and
// speaker ports and the cycles it took. The path is effect call, machine.port_log, then the
// SoundTestMachine helpers that turn the log into divisors, port writes or sounding spans. The
// random generator and its scaling are pinned first, because noise builds on them and on the
// globals noise_seed, sound_from and sound_to. The log and the clock run on across calls, so a
// test that plays several times clears the log or takes clock differences. The last test renders
// the speaker events to samples and measures a pitch.
class Effects : public SoundTestMachine {};

TEST_F(Effects, NoiseNextFromZeroAndItsPeriod) {
    noise_seed = 0;
    const std::uint16_t first[] = {0x1249, 0x3492, 0x58DB, 0x7D64, 0x81F5, 0xA287, 0xE699, 0x2F1C};
    for (std::uint16_t expected : first) {
        EXPECT_EQ(noise_next(), expected);
        EXPECT_EQ(noise_seed, expected);
    }
    // The count starts at 8 for the draws already made above. The draw that returns 0 ends the
    // loop without being counted, hence the period + 1 below.
    std::uint32_t period = 8;
    while (noise_next() != 0) ++period;
    EXPECT_EQ(period + 1, 63331u);
}

TEST_F(Effects, ScaleRandomSpreadsTheGeneratorOverTheBounds) {
    noise_seed = 0;
    sound_from = 256;
    sound_to = 4096;
    std::vector<std::uint32_t> hz;
    // Each value is low bound + random * span / 65536, truncated. The first draw, 1249h = 4681,
    // over the span 3840 gives 274, and 256 + 274 = 530.
    for (int i = 0; i < 8; ++i) hz.push_back(scale_random(noise_next()));
    EXPECT_EQ(hz, (std::vector<std::uint32_t>{530, 1044, 1588, 2136, 2205, 2693, 3714, 962}));
    EXPECT_EQ(scale_random(0), 256);
    EXPECT_EQ(scale_random(0xFFFF), 4095);  // up to, not including, the high bound
    sound_from = 1000;  // a high bound below the low one: the span wraps at 16 bits
    sound_to = 500;
    // 500 - 1000 wraps to 65036 = FE0Ch, and 8000h takes half of that span: 1000 + 32518 = 33518,
    // which still fits 16 bits.
    EXPECT_EQ(scale_random(0x8000), static_cast<std::uint16_t>(1000 + 0xFE0C / 2));
}

TEST_F(Effects, NoiseSoundsTheHighBoundThenTheSameRandomRunEveryCall) {
    noise(256, 4096, 8);
    const std::vector<std::uint32_t> first = divisors();
    std::vector<std::uint32_t> expected = {291};  // 1193182 / 4096
    for (std::uint32_t d : divisors_of({530, 1044, 1588, 2136, 2205, 2693, 3714, 962})) expected.push_back(d);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(speaker_state(), other_port61_bits);

    noise_seed = 0x5555;  // whatever the generator held, every call starts afresh
    // divisors() pairs bytes from the start of the log, so the first call's writes have to go
    // before the second run can be compared alone.
    machine.port_log.clear();
    noise(256, 4096, 8);
    EXPECT_EQ(divisors(), first);
    EXPECT_EQ(sound_from, 256);
    EXPECT_EQ(sound_to, 4096);
}

// The count is taken before it is tested for zero, as in a 16-bit countdown, so 0 means 65536
// passes. The extra 1 is the high bound sounded first.
TEST_F(Effects, NoiseWithACountOfZeroPlays65536Frequencies) {
    noise(256, 4096, 0);
    EXPECT_EQ(divisors().size(), 1u + 65536u);
}

TEST_F(Effects, NoiseBurstsAreSixteenIdenticalBurstsEachFollowedBySilence) {
    noise_bursts();
    const std::vector<std::uint32_t> all = divisors();
    // A burst is 257 divisors: the high bound, then 256 random frequencies. This size check must
    // hold before the indexing below.
    ASSERT_EQ(all.size(), 16u * 257u);
    for (std::size_t i = 257; i < all.size(); ++i) ASSERT_EQ(all[i], all[i % 257]) << i;
    const std::vector<std::uint64_t> sounds = sounding_units();
    EXPECT_EQ(sounds.size(), 16u);

    // From each burst's speaker_off to the next burst (or the end): 50 units of silence.
    const auto speaker_writes = outputs_to(speaker_port);
    ASSERT_EQ(speaker_writes.size(), 32u);
    // Each burst writes port 61h twice, on at index 2 * burst and off at 2 * burst + 1. A divisor
    // takes two timer bytes, so burst n starts at timer write n * 514. The last burst has no
    // successor, and its silence runs to the current clock.
    for (std::size_t burst = 0; burst < 16; ++burst) {
        EXPECT_EQ(speaker_writes[2 * burst + 1].value, other_port61_bits);
        const std::uint64_t silence_end =
            burst + 1 < 16 ? outputs_to(timer2_port)[(burst + 1) * 2 * 257].cycle : machine.clock.cycles();
        EXPECT_GE(silence_end - speaker_writes[2 * burst + 1].cycle, 50 * delay_unit_cycles) << burst;
    }
}

TEST_F(Effects, SweepPlaysEveryWholeFrequencyFromStartToEnd) {
    struct Case {
        std::uint16_t start, end, pause;
        std::size_t count;
    };
    // The count is the distance between the ends plus one, since both are played: 100 to 1000 is
    // 901 and 3000 down to 200 is 2801. Equal ends still sound once.
    const Case cases[] = {{100, 1000, 300, 901}, {3000, 200, 100, 2801}, {500, 500, 7, 1}, {256, 4096, 1, 3841}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        machine.port_log.clear();
        sweep(c.start, c.end, c.pause);
        const std::vector<std::uint32_t> written = divisors();
        ASSERT_EQ(written.size(), c.count);
        // The step is a signed int so that a falling sweep can count down; start is widened to int
        // before the multiplication is added.
        const int step = c.start <= c.end ? 1 : -1;
        for (std::size_t i = 0; i < written.size(); ++i) {
            ASSERT_EQ(written[i], timer_clock_hz / (c.start + step * static_cast<int>(i))) << i;
        }
        EXPECT_EQ(written.back(), timer_clock_hz / c.end);
        // The speaker goes on before the first divisor, off after the last.
        const auto& log = machine.port_log;
        // Switching the speaker on reads port 61h first, so log[0] is that read and log[1] the
        // write that sets the speaker bits.
        EXPECT_EQ(log[1].port, speaker_port);
        EXPECT_EQ(log[1].value, other_port61_bits | speaker_bits);
        EXPECT_EQ(log.back().port, speaker_port);
        EXPECT_EQ(speaker_state(), other_port61_bits);
        EXPECT_EQ(sound_from, c.start);
        EXPECT_EQ(sound_to, c.end);
    }
}

TEST_F(Effects, SweepPauseCountsIterationsAndZeroIs65536) {
    for (const std::uint16_t pause : {1, 300, 0}) {
        SCOPED_TRACE(pause);
        machine.port_log.clear();
        sweep(1000, 1001, pause);
        // Two frequencies make four timer bytes. Writes 0 and 2 are the low bytes of the two
        // divisors, so the cycles between them hold one whole pause plus the fixed work of a pass,
        // for which 600 cycles are allowed.
        const auto writes = outputs_to(timer2_port);
        ASSERT_EQ(writes.size(), 4u);
        const std::uint64_t iterations = pause == 0 ? 65536 : pause;
        const std::uint64_t step = writes[2].cycle - writes[0].cycle;
        EXPECT_GE(step, iterations * pc::cost::countdown_iteration);
        EXPECT_LT(step, iterations * pc::cost::countdown_iteration + 600);
    }
}

TEST_F(Effects, SirenIsFiveRisingGlidesFrom256To4096Hz) {
    siren();
    const std::vector<std::uint32_t> written = divisors();
    // One glide is 4096 - 256 + 1 = 3841 divisors, so glide n begins at index n * 3841 and ends
    // 3840 later. Five separate sounding spans show that the speaker goes off between glides.
    ASSERT_EQ(written.size(), 5u * 3841u);
    for (std::size_t glide = 0; glide < 5; ++glide) {
        EXPECT_EQ(written[glide * 3841], timer_clock_hz / 256);
        EXPECT_EQ(written[glide * 3841 + 3840], timer_clock_hz / 4096);
    }
    EXPECT_EQ(sounding_units().size(), 5u);
    EXPECT_EQ(speaker_state(), other_port61_bits);
}

TEST_F(Effects, ChirpReprogramsTheTimerEveryStepAndLeavesTheSpeakerOn) {
    chirp(200, 300);
    const auto controls = outputs_to(timer_control_port);
    const auto speaker_writes = outputs_to(speaker_port);
    ASSERT_EQ(controls.size(), 300u);
    for (const auto& access : controls) EXPECT_EQ(access.value, 0xB6);
    ASSERT_EQ(speaker_writes.size(), 300u);
    // No write here clears the speaker bits, so whoever calls chirp has to silence the speaker
    // afterwards.
    for (const auto& access : speaker_writes) EXPECT_EQ(access.value, other_port61_bits | speaker_bits);

    // Step by step: control word, low byte, high byte, speaker on; then 800 iterations.
    const std::vector<std::uint32_t> written = divisors();
    ASSERT_EQ(written.size(), 300u);
    EXPECT_EQ(written[0], 200u);  // about 5966 Hz
    EXPECT_EQ(written[1], 199u);
    // Counting down from 200 reaches 1 at index 199; the remaining 100 steps repeat it.
    EXPECT_EQ(written[199], 1u);
    const std::uint64_t step = controls[1].cycle - controls[0].cycle;
    EXPECT_GE(step, 800 * pc::cost::countdown_iteration);
    EXPECT_LT(step, 800 * pc::cost::countdown_iteration + 200);

    // delay and get_key leave it sounding.
    delay(10);
    frontend.keys_to_press = {0x1C0D};
    get_key();
    EXPECT_EQ(speaker_state() & speaker_bits, speaker_bits);
}

// Counting down reaches divisor 1 and stays there; a divisor of 0 is never
// written by counting down. A start of 0 is the timer's 65536.
TEST_F(Effects, ChirpHoldsAtDivisorOneAndTakesItsStepCount) {
    struct Case {
        std::uint16_t start, steps;
        std::vector<std::uint32_t> divisors;
    };
    const Case cases[] = {
        {3, 6, {3, 2, 1, 1, 1, 1}},
        {1, 3, {1, 1, 1}},
        {100, 2, {100, 99}},
        {0, 3, {0, 65535, 65534}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chirp(" << c.start << ", " << c.steps << ")");
        machine.port_log.clear();
        chirp(c.start, c.steps);
        EXPECT_EQ(divisors(), c.divisors);
    }
    machine.port_log.clear();
    chirp(100, 200);  // as the turtle page plays it
    const std::vector<std::uint32_t> ramp = divisors();
    ASSERT_EQ(ramp.size(), 200u);
    // Index 99 is the first to give 1, by 100 - 99, and every later index expects 1 as well.
    for (std::size_t i = 0; i < ramp.size(); ++i) EXPECT_EQ(ramp[i], i < 100 ? 100 - i : 1) << i;
}

TEST_F(Effects, ChirpWithAStepCountOfZeroTakes65536Steps) {
    chirp(50, 0);
    EXPECT_EQ(outputs_to(timer_control_port).size(), 65536u);
}

// The effects' length comes from the work they charge: the division, the
// multiplication, the calls and port accesses of every pass.
TEST_F(Effects, EffectsTakeThePCsTime) {
    struct Case {
        const char* what;
        void (*play)();
        double low_s, high_s;
    };
    const Case cases[] = {
        {"siren", [] { siren(); }, 1.0, 1.5},                          // 19205 divisors, ~60 us each
        {"noise_bursts", [] { noise_bursts(); }, 1.0, 1.5},           // 16 x (256 x ~110 us + 46 ms)
        {"chirp(200, 300)", [] { chirp(200, 300); }, 0.8, 0.95},      // 300 x 2.86 ms
        {"sweep(100, 1000, 300)", [] { sweep(100, 1000, 300); }, 0.95, 1.1},
        {"sweep(3000, 200, 100)", [] { sweep(3000, 200, 100); }, 1.0, 1.25},
    };
    // The clock is not reset between cases, so each duration is a difference. The bounds are wide
    // enough for small cost changes but would catch a missing pause or uncharged work: the siren's
    // 19205 divisors at about 60 us come to some 1.15 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = machine.clock.seconds();
        c.play();
        const double took = machine.clock.seconds() - before;
        EXPECT_GT(took, c.low_s);
        EXPECT_LT(took, c.high_s);
    }
}

// An effect leaves its last count waiting in the timer when it switches the
// speaker off; the next tone must sound its own count, not that one.
TEST_F(Effects, AToneAfterAnEffectSoundsItsOwnPitch) {
    struct Case {
        const char* what;
        void (*play)();
    };
    const Case cases[] = {
        {"noise(256, 4096, 256)", [] { noise(256, 4096, 256); }},
        {"siren", [] { siren(); }},
    };
    std::vector<std::pair<double, double>> tones;  // start and end, in seconds
    for (const Case& c : cases) {
        c.play();
        // Taken after the effect has ended, so the window covers the tone alone. All cases play on
        // one timeline, which is rendered once afterwards.
        const double start = machine.clock.seconds();
        tone(292, 400);
        tones.emplace_back(start, machine.clock.seconds());
    }
    const auto samples = pc::render_speaker(machine.speaker.events(), machine.clock.cycles());
    const double rate = pc::audio_sample_rate;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The window starts 10 ms into the tone and is 20 ms shorter than it, which keeps both
        // edges, and the effect before it, out of the spectrum.
        const auto first = static_cast<std::size_t>((tones[i].first + 0.01) * rate);
        const auto length = static_cast<std::size_t>((tones[i].second - tones[i].first - 0.02) * rate);
        const Spectrum spectrum = spectrum_of(samples, first, 1u << 16, rate, length);
        // 292 Hz truncates to divisor 4086, so the pitch actually heard is 1193182 / 4086, about
        // 292.02 Hz.
        EXPECT_NEAR(spectrum.refined_peak_hz(15.0), timer_clock_hz / 4086.0, 0.5);
    }
}

}  // namespace
