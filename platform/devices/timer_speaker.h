// timer_speaker.h - channel 2 of the 8253 timer, the speaker gate (port 61h)
// and the speaker itself.
//
// The device takes the port accesses and keeps a timeline of what changed,
// stamped with the virtual clock; SpeakerSynth (speaker_audio.h) plays that
// timeline back through a model of the counter and turns it into audio.
//
// What is modelled, as on the 8253 in mode 3 (square wave):
//   - The counter counts the 1193182 Hz timer clock, one tick every 4 cycles
//     of the 4.77 MHz processor. A count N gives a period of N ticks: high for
//     (N + 1) / 2 ticks and low for N / 2, so an odd count is high one tick
//     longer, and a count of 1 holds the output high. A loaded 0 counts as 65536.
//   - A control word for channel 2 (port 43h) sets the output high and stops
//     the counter until a new count is complete; that count starts at once.
//     A counter latch command (access bits 00) changes nothing here.
//   - A count written while the counter runs takes effect at the end of the
//     current half-cycle, so a tone never breaks off in the middle of a half.
//   - Gate (port 61h bit 0) low holds the output high and suspends counting;
//     a rising gate reloads the latest count written (also one still waiting
//     for the end of a half-cycle, or written while the gate was low) and
//     starts a fresh period, output high.
//   - The speaker follows port 61h bit 1 AND the counter's output.
//   - Two-byte counts go low byte, then high byte; one-byte access modes load
//     the low or the high byte alone. Every mode is sounded as mode 3 and BCD
//     counting as binary: the libraries use nothing else.
//   - Port 61h reads back what was last written to it, as the PC's PPI does;
//     counter reads (ports 42h, 43h) are not modelled and give FFh.
// At power-on the BIOS has left channel 2 in mode 3 with the count of its
// beep, 0533h (896 Hz), gate and speaker off.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// The timer's input clock in Hz, and processor cycles per timer tick.
inline constexpr std::uint32_t timer_hz = 1193182;
inline constexpr std::uint32_t cycles_per_tick = 4;

class TimerSpeaker {
public:
    enum class Change : std::uint8_t {
        port61,        // gate or speaker bit written
        control_word,  // channel 2 reprogrammed: output high, counter stopped
        count,         // a complete count loaded into channel 2
    };

    // One change of what the speaker does, at a cycle of the virtual clock,
    // with the device's state after it.
    struct Event {
        std::uint64_t cycle;
        Change change;
        std::uint32_t divisor;  // the count register: 1 to 65536
        bool gate;              // port 61h bit 0: timer channel 2 counts
        bool speaker;           // port 61h bit 1: timer output reaches the speaker
        std::uint64_t sequence = 0;  // its place in the whole run's timeline, from 0
    };

    static constexpr std::uint32_t power_on_divisor = 0x0533;

    void write(std::uint16_t port, std::uint8_t value, std::uint64_t cycle);
    std::uint8_t read(std::uint16_t port, std::uint64_t cycle) const;

    std::uint32_t divisor() const { return divisor_; }
    std::uint8_t port61() const { return port61_; }
    // The timeline from the oldest event not yet forgotten on.
    const std::vector<Event>& events() const { return events_; }

    // Lets go of the events before `sequence`, once readers (SpeakerSynth)
    // are past them, so that the timeline stays short however long the run.
    // The memory is given back in large steps, not at every call.
    void forget_events_before(std::uint64_t sequence);

private:
    void record(std::uint64_t cycle, Change change);
    void load(std::uint32_t count, std::uint64_t cycle);

    std::uint8_t control_ = 0xB6;  // channel 2, low byte then high byte, mode 3, binary
    bool expect_high_ = false;
    std::uint8_t low_byte_ = 0;
    std::uint32_t divisor_ = power_on_divisor;
    std::uint8_t port61_ = 0x30;   // speaker and gate off; the other bits as the BIOS leaves them
    std::vector<Event> events_;
    std::uint64_t recorded_ = 0;  // events recorded so far, forgotten ones included
};

}  // namespace pc
