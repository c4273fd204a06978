// The demonstration's two tunes, as the speaker plays them.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "graphics/sound/sound_test_machine.h"
#include "graphics/sound/tones_internal.h"
#include "programs/cgademo/cgademo.h"

namespace {

class Tunes : public SoundTestMachine {
protected:
    // Each note as it sounded: its whole Hz (from the divisor) and its units.
    struct Heard {
        std::vector<std::uint32_t> divisors;
        std::vector<std::uint64_t> units;
        std::uint64_t total() const { return std::accumulate(units.begin(), units.end(), std::uint64_t{0}); }
    };
    Heard heard() const { return {divisors(), sounding_units()}; }
};

TEST_F(Tunes, TheIntroIsThirteenNotesOf4800Units) {
    play_intro_tune();
    const Heard tune = heard();
    ASSERT_EQ(tune.units.size(), 13u);
    EXPECT_EQ(tune.total(), 4800u);
    EXPECT_EQ(tune.divisors.front(), timer_clock_hz / 308);  // D sharp, octave 3
    EXPECT_EQ(tune.divisors.back(), timer_clock_hz / 308);
    EXPECT_EQ(tune.units.back(), 960u);
    EXPECT_EQ(speaker_state(), other_port61_bits);
}

TEST_F(Tunes, TheThemeIs78NotesOf39606UnitsWithSixBreaks) {
    const double before = machine.clock.seconds();
    play_theme_tune();
    const Heard tune = heard();
    ASSERT_EQ(tune.units.size(), 78u);
    ASSERT_EQ(tune.divisors.size(), 78u);
    EXPECT_EQ(tune.total(), 39606u);
    int breaks = 0;
    for (std::size_t i = 0; i < 78; ++i) breaks += tune.divisors[i] == timer_clock_hz / 55 && tune.units[i] == 1;
    EXPECT_EQ(breaks, 6);
    EXPECT_NEAR(machine.clock.seconds() - before, 36.9, 0.2);  // about 37 s on the 4.77 MHz PC
}

}  // namespace
