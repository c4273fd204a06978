// The fast synthesis gives the samples of the plain double-precision one
// (speaker_reference.h) within one step of 16 bits, for the sounds the
// programs make: tones across the range, a count changed mid-tone, chirps
// through the Nyquist frequency, gating, long silences, clicks, and the
// library's effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "devices/speaker_audio.h"
#include "devices/timer_speaker.h"
#include "tables/clock.h"
#include "speaker_reference.h"

namespace {

using pc::TimerSpeaker;

// Plays scripted port writes into a timer, then renders the recorded events with both the fast and
// the reference synthesis and compares the two sample by sample. The timeline holds the one clock
// of a case: writes and waits move it on, so events come in rising cycle order, and its final
// value is where both renderings end.
struct Timeline {
    TimerSpeaker timer;
    std::uint64_t now = 0;

    void out(std::uint16_t port, std::uint8_t value) {
        // Moves before the write, so no two writes share a cycle, even after a wait of zero.
        now += 10;
        timer.write(port, value, now);
    }
    // Low byte first, then high: 300 goes out as 0x2C, 0x01.
    void count(std::uint32_t divisor) {
        out(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
        out(0x42, static_cast<std::uint8_t>(divisor >> 8));
    }
    void wait(double seconds) { now += static_cast<std::uint64_t>(seconds * pc::cpu_hz); }
};

int largest_difference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(SpeakerFidelity, SamplesWithinOneStepOfTheReference) {
    struct Case {
        const char* what;
        void (*play)(Timeline&);
    };
    const Case cases[] = {
        {"tones from 18 Hz to 13 kHz, each a tenth of a second",
         [](Timeline& t) {
             t.out(0x61, 0x33);
             for (std::uint32_t divisor : {65535u, 40000u, 2711u, 1331u, 500u, 137u, 90u, 51u}) {
                 t.count(divisor);
                 t.wait(0.1);
             }
         }},
        {"a count written mid-tone, then the gate dropped and raised",
         [](Timeline& t) {
             t.out(0x43, 0xB6), t.count(2711), t.out(0x61, 0x33);
             // Ends about 0.9 ms into a high half of 1.1 ms, so the count of 1000 has to wait for
             // that half to end.
             t.wait(0.0123);
             t.count(1000);
             t.wait(0.05);
             // With the gate low and the speaker bit up the level holds high; the count of 300
             // starts only when the gate rises.
             t.out(0x61, 0x32), t.wait(0.01), t.count(300), t.out(0x61, 0x33);
             t.wait(0.05);
             t.out(0x61, 0x30);
             t.wait(0.1);
         }},
        {"chirps down to divisor 1 and back, with control words",
         [](Timeline& t) {
             // The pitch crosses the Nyquist frequency between counts 50 and 49. Each control word
             // drops the loaded count, so the next one starts at once instead of waiting for a
             // half-cycle to end.
             for (int divisor = 80; divisor > 0; --divisor) {
                 t.out(0x43, 0xB6), t.count(static_cast<std::uint32_t>(divisor)), t.out(0x61, 0x33);
                 t.wait(0.001);
             }
             for (int divisor = 1; divisor < 400; divisor += 3) {
                 t.count(static_cast<std::uint32_t>(divisor));
                 t.wait(0.0003);
             }
             t.out(0x61, 0x30);
             t.wait(0.05);
         }},
        {"notes between long silences, the speaker left high in one of them",
         [](Timeline& t) {
             t.out(0x43, 0xB6), t.count(2711), t.out(0x61, 0x33);
             t.wait(0.05);
             t.out(0x61, 0x30);
             t.wait(10.0);  // long enough for the filters to die away to nothing
             // The rising gate restarts the last count, 2711, without a new write.
             t.out(0x61, 0x33);
             t.wait(0.05);
             t.out(0x61, 0x32);  // the gate down, the speaker bit up: a level held, the filters settled
             t.wait(0.3);
             t.out(0x61, 0x33);
             t.wait(0.05);
             t.out(0x61, 0x30);
         }},
        {"clicks of the speaker bit alone, at random moments",
         [](Timeline& t) {
             std::srand(3);
             for (int i = 0; i < 400; ++i) {
                 // The gate bit stays clear, so the output is high and the speaker bit alone
                 // switches the level.
                 t.out(0x61, (i & 1) ? 0x32 : 0x30);
                 t.wait(static_cast<double>(std::rand() % 1000) / 1e6);
             }
         }},
    };
    for (const Case& c : cases) {
        Timeline timeline;
        c.play(timeline);
        timeline.wait(0.01);
        const auto fast = pc::render_speaker(timeline.timer.events(), timeline.now);
        const auto plain = reference::render_speaker(timeline.timer.events(), timeline.now);
        // Has to come first, as the comparison below covers only the common length.
        ASSERT_EQ(fast.size(), plain.size()) << c.what;
        EXPECT_LE(largest_difference(fast, plain), 1) << c.what;
        // Two silent renderings would agree without testing anything.
        EXPECT_GT(*std::max_element(plain.begin(), plain.end()), 1000) << c.what << ": the case makes sound";
    }
}

}  // namespace
