// Timer channel 2 and the speaker gate: what the port accesses record.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "devices/timer_speaker.h"

namespace {

using pc::TimerSpeaker;
using Change = TimerSpeaker::Change;

// One byte sent to a port; a list of these is a program's port traffic in order, with the cycles
// supplied by after().
struct Write {
    std::uint16_t port;
    std::uint8_t value;
};

// Plays the writes into a fresh timer 10 cycles apart, the first at cycle 10, so every write has
// its own later cycle. The returned timer still holds the events they recorded.
TimerSpeaker after(const std::vector<Write>& writes) {
    TimerSpeaker timer;
    std::uint64_t cycle = 0;
    for (const Write& write : writes) timer.write(write.port, write.value, cycle += 10);
    return timer;
}

TEST(TimerSpeaker, PowersOnWithTheBiosBeepCountAndTheSpeakerOff) {
    const TimerSpeaker timer;
    EXPECT_EQ(timer.divisor(), 0x0533u);
    // Bit 0 is the timer's gate and bit 1 the speaker's; the other bits are left unchecked here.
    EXPECT_EQ(timer.port61() & 3, 0);
    EXPECT_TRUE(timer.events().empty());
}

TEST(TimerSpeaker, CountsLoadAsTheControlWordSays) {
    struct Case {
        const char* what;
        std::vector<Write> writes;
        std::uint32_t divisor;
        std::size_t counts_loaded;
    };
    // In a control word the top two bits pick the channel and the next two the access: B6 is
    // channel 2, low then high; 96 low only; A6 high only; 80 a latch. Low then high, 97 and 0A
    // make 0x0A97, which is 2711.
    const Case cases[] = {
        {"low then high byte", {{0x43, 0xB6}, {0x42, 0x97}, {0x42, 0x0A}}, 2711, 1},
        {"a loaded 0 is 65536", {{0x43, 0xB6}, {0x42, 0x00}, {0x42, 0x00}}, 65536, 1},
        {"half a count loads nothing", {{0x43, 0xB6}, {0x42, 0x97}}, 0x0533, 0},
        {"a control word restarts the byte order",
         {{0x43, 0xB6}, {0x42, 0x11}, {0x43, 0xB6}, {0x42, 0x34}, {0x42, 0x12}}, 0x1234, 1},
        {"low byte only", {{0x43, 0x96}, {0x42, 0x21}}, 0x21, 1},
        {"high byte only", {{0x43, 0xA6}, {0x42, 0x21}}, 0x2100, 1},
        {"a counter latch keeps the access mode", {{0x43, 0xB6}, {0x43, 0x80}, {0x42, 0x34}, {0x42, 0x12}}, 0x1234, 1},
        {"channel 0's control word is not channel 2's", {{0x43, 0x36}, {0x42, 0x34}, {0x42, 0x12}}, 0x1234, 1},
        {"no control word: the BIOS's mode 3, low then high", {{0x42, 0x5A}, {0x42, 0x00}}, 0x5A, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TimerSpeaker timer = after(c.writes);
        EXPECT_EQ(timer.divisor(), c.divisor);
        std::size_t loaded = 0;
        // The divisor alone cannot show that half a count recorded nothing, so the count events
        // are counted too; each comparison adds 0 or 1.
        for (const auto& event : timer.events()) loaded += event.change == Change::count;
        EXPECT_EQ(loaded, c.counts_loaded);
    }
}

TEST(TimerSpeaker, RecordsEveryChangeWithItsCycleAndTheStateAfterIt) {
    TimerSpeaker timer;
    timer.write(0x43, 0xB6, 100);
    timer.write(0x42, 0x97, 110);
    timer.write(0x42, 0x0A, 120);
    timer.write(0x61, 0x33, 130);
    timer.write(0x43, 0x80, 135);  // latch: not a change
    timer.write(0x61, 0x30, 140);
    const auto& events = timer.events();
    // Six writes give four events: the low byte at 110 only starts a count, and the latch at 135
    // changes nothing. The size is asserted because the lines below index the list.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].change, Change::control_word);
    EXPECT_EQ(events[0].cycle, 100u);
    EXPECT_EQ(events[1].change, Change::count);
    // A count takes the cycle of the byte that completes it, 120, not of its first byte.
    EXPECT_EQ(events[1].cycle, 120u);
    EXPECT_EQ(events[1].divisor, 2711u);
    EXPECT_EQ(events[2].change, Change::port61);
    EXPECT_TRUE(events[2].gate && events[2].speaker);
    // A port 61h event carries the divisor as well, so a reader needs no earlier event to know the
    // count.
    EXPECT_EQ(events[2].divisor, 2711u);
    EXPECT_FALSE(events[3].gate || events[3].speaker);
}

// The synth reloads the count a rising gate's event carries: it must be the
// latest written, also when an earlier one was still waiting in the counter.
TEST(TimerSpeaker, ARisingGateCarriesTheLatestCountWritten) {
    // The byte pairs go on alternating low and high under the one control word: 50 C3 is 50000, 10
    // 27 is 10000 and F4 01 is 500. Port 61h writes in between do not upset that order.
    const TimerSpeaker timer = after({{0x43, 0xB6}, {0x42, 0x50}, {0x42, 0xC3}, {0x61, 0x33},  // 50000, sounding
                                      {0x42, 0x10}, {0x42, 0x27},                              // 10000 waits
                                      {0x61, 0x30}, {0x42, 0xF4}, {0x42, 0x01},                // gate low: 500
                                      {0x61, 0x33}});
    const auto& rise = timer.events().back();
    EXPECT_EQ(rise.change, Change::port61);
    EXPECT_TRUE(rise.gate);
    EXPECT_EQ(rise.divisor, 500u);
}

TEST(TimerSpeaker, Port61ReadsBackAllItsBits) {
    TimerSpeaker timer;
    // 0xAD ends in binary 01, gate on and speaker off, so mixing up the two bits would fail below.
    timer.write(0x61, 0xAD, 10);
    EXPECT_EQ(timer.read(0x61, 20), 0xAD);
    EXPECT_EQ(timer.port61(), 0xAD);
    const auto& last = timer.events().back();
    EXPECT_TRUE(last.gate);
    EXPECT_FALSE(last.speaker);
}

}  // namespace
