// Tones, delays and notes: the port accesses they make and the time they take.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/sound/note_table.h"
#include "graphics/sound/tones.h"
#include "graphics/sound/tones_internal.h"
#include "graphics/sound/sound_test_machine.h"

namespace {

// Checks the layer beneath the effects: single tones, waits, speaker switching and notes. Each
// test makes a call on a fresh machine and reads the port log, the speaker state or the cycle
// clock. Frequencies become divisors through hz_to_divisor, and notes become frequencies through
// note_table and an octave shift, so the tests follow that path from port bytes up to play_note.
// Waits are bounded from below by the requested units and from above by a small fixed allowance.
class Tones : public SoundTestMachine {};

TEST_F(Tones, ToneOf440HertzForAHundredUnitsPortByPort) {
    struct Case {
        const char* what;
        void (*play)(std::uint16_t, std::uint16_t);
    };
    // Both functions go through one pointer type and one expected log, so they must stay
    // interchangeable down to the order of port accesses.
    for (const Case& c : {Case{"tone", tone}, Case{"play_tone", play_tone}}) {
        SCOPED_TRACE(c.what);
        machine.port_log.clear();
        c.play(440, 100);
        const auto& log = machine.port_log;
        ASSERT_EQ(log.size(), 6u);
        const struct {
            std::uint16_t port;
            std::uint8_t value;
            bool output;
        } expected[] = {
            {0x42, 0x97, true}, {0x42, 0x0A, true},  // divisor 2711 = 0A97h, low byte first
            {0x61, 0xAC, false}, {0x61, 0xAF, true},  // bits 0 and 1 set, the rest as read
            {0x61, 0xAF, false}, {0x61, 0xAC, true},  // and cleared again
        };
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(log[i].port, expected[i].port) << i;
            EXPECT_EQ(log[i].value, expected[i].value) << i;
            EXPECT_EQ(log[i].output, expected[i].output) << i;
        }
        // log[3] is the write that switches the speaker on and log[4] the read that begins
        // switching it off, so their distance is the wait itself without the divisor work.
        const std::uint64_t waited = log[4].cycle - log[3].cycle;
        EXPECT_GE(waited, 100 * delay_unit_cycles);
        EXPECT_LT(waited, 100 * delay_unit_cycles + 200);
        EXPECT_EQ(speaker_state(), other_port61_bits);
    }
}

TEST_F(Tones, HzToDivisorIsTheTruncatedQuotientAndTheSlowestDivisorBelow19Hz) {
    struct Case {
        std::uint16_t hz;
        std::uint16_t divisor;
    };
    // 19 Hz is the lowest whole frequency that fits: 1193182 / 19 = 62799, while 18 would give
    // 66287, above 65535. The same limit covers 0, which has no quotient at all.
    const Case cases[] = {
        {19, 62799}, {55, 21694}, {440, 2711}, {13184, 90}, {65535, 18},
        // No quotient that fits 16 bits: the slowest divisor there is.
        {18, 65535}, {1, 65535}, {0, 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(hz_to_divisor(c.hz), c.divisor) << c.hz << " Hz";
    EXPECT_TRUE(machine.port_log.empty());

    tone(0, 1);
    tone(10, 1);
    EXPECT_EQ(divisors(), (std::vector<std::uint32_t>{65535, 65535}));
}

TEST_F(Tones, CountsOfZeroWait65536Units) {
    struct Case {
        const char* what;
        void (*wait)();
        std::uint64_t units;
    };
    const Case cases[] = {
        {"delay(0)", [] { delay(0); }, 65536},
        {"busy_wait(0)", [] { busy_wait(0); }, 65536},
        {"tone(440, 0)", [] { tone(440, 0); }, 65536},
        {"delay(1)", [] { delay(1); }, 1},
        {"busy_wait(260)", [] { busy_wait(260); }, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = machine.clock.cycles();
        c.wait();
        const std::uint64_t spent = machine.clock.cycles() - before;
        EXPECT_GE(spent, c.units * delay_unit_cycles);
        // The allowance is fixed, not per unit. Over 65536 units even one extra cycle in each
        // would exceed it.
        EXPECT_LT(spent, c.units * delay_unit_cycles + 400);
    }
}

TEST_F(Tones, DelayLeavesTheSpeakerAsItIs) {
    speaker_on();
    // speaker_on logs its own accesses, so the log is emptied after it to leave just what the
    // waits do.
    machine.port_log.clear();
    delay(5);
    busy_wait(5);
    EXPECT_TRUE(machine.port_log.empty());
    EXPECT_EQ(speaker_state(), other_port61_bits | speaker_bits);
}

TEST_F(Tones, PortLevelOperations) {
    set_tone_mode();
    set_divisor(0x1234);
    speaker_on();
    const std::uint8_t on = speaker_state();
    speaker_off();
    const auto& log = machine.port_log;
    // One control write, two divisor bytes, then a read and a write each for speaker on and
    // speaker off make seven.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].port, 0x43);
    EXPECT_EQ(log[0].value, 0xB6);
    EXPECT_EQ(divisors(), (std::vector<std::uint32_t>{0x1234}));
    EXPECT_EQ(on, other_port61_bits | speaker_bits);
    EXPECT_EQ(speaker_state(), other_port61_bits);
}

TEST(NoteTable, TruncatesToTheScaleOfOctaveOne) {
    // Notes count from 1, so index i is note i + 1. The whole part matters because play_note
    // shifts that, not the fraction.
    const std::uint16_t whole_hz[note_count] = {55, 58, 61, 65, 69, 73, 77, 82, 87, 92, 98, 103};
    for (int i = 0; i < note_count; ++i) {
        EXPECT_EQ(static_cast<std::uint16_t>(note_table[i]), whole_hz[i]) << "note " << i + 1;
        EXPECT_GT(note_table[i], whole_hz[i] - 0.001f);  // stored values lie at or just above the whole Hz
    }
}

TEST_F(Tones, PlayNoteSoundsTheWholeHzShiftedByTheOctave) {
    struct Case {
        std::int16_t note, octave;
        std::uint32_t hz;
    };
    // Octave n shifts the whole Hz left by n - 1: note 1 in octave 4 is 55 * 8 = 440, and note 12
    // in octave 8 is 103 * 128 = 13184.
    const Case cases[] = {
        {1, 4, 440},  {12, 8, 13184}, {2, 8, 7424}, {4, 3, 260}, {1, 1, 55},
        {5, 0, 69},   {5, 9, 69},     {5, -3, 69},  // other octaves play as octave 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "note " << c.note << " octave " << c.octave);
        machine.port_log.clear();
        speaker_on();  // on before: off after
        play_note(c.note, c.octave, 3);
        EXPECT_EQ(divisors(), divisors_of({c.hz}));
        // sounding_units closes a span at a read of port 61h, and switching on begins with such a
        // read. The speaker_on above can therefore leave a span of its own, so the last one is the
        // note.
        EXPECT_EQ(sounding_units().back(), 3u);
        EXPECT_EQ(speaker_state(), other_port61_bits);
    }
}

TEST_F(Tones, TheOneUnitBlipOfTheThemesBreaks) {
    play_note(1, 1, 1);
    EXPECT_EQ(divisors(), divisors_of({55}));
    EXPECT_EQ(sounding_units(), (std::vector<std::uint64_t>{1}));
}

// A note outside the table is a rest: the speaker off for the duration.
TEST_F(Tones, NotesOutsideTheTableAreRests) {
    // 0 and 13 lie just outside the valid notes 1 to 12. The speaker is switched on first so that
    // the rest has something to silence.
    for (const std::int16_t note : {0, 13, -1, 200}) {
        SCOPED_TRACE(note);
        speaker_on();
        machine.port_log.clear();
        const std::uint64_t before = machine.clock.cycles();
        play_note(note, 4, 10);
        EXPECT_TRUE(divisors().empty());
        EXPECT_EQ(speaker_state(), other_port61_bits);
        EXPECT_GE(machine.clock.cycles() - before, 10 * delay_unit_cycles);
    }
}

}  // namespace
