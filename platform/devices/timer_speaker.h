// timer_speaker.h - channel 2 of the 8253 timer, the speaker gate (port 61h)
// and the speaker itself.
//
// Port writes are stored and stamped with the virtual clock; the timeline of
// divisor and gate changes is what the sound synthesis renders.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class TimerSpeaker {
public:
    // One change of what the speaker does, at a cycle of the virtual clock.
    struct Event {
        std::uint64_t cycle;
        std::uint32_t divisor;  // 1 to 65536 (a loaded 0 counts as 65536)
        bool gate;              // port 61h bit 0: timer channel 2 counts
        bool speaker;           // port 61h bit 1: timer output reaches the speaker
    };

    void write(std::uint16_t port, std::uint8_t value, std::uint64_t cycle);
    std::uint8_t read(std::uint16_t port, std::uint64_t cycle) const;

    std::uint32_t divisor() const { return divisor_; }
    std::uint8_t port61() const { return port61_; }
    const std::vector<Event>& events() const { return events_; }

private:
    void record(std::uint64_t cycle);

    std::uint8_t control_ = 0xB6;  // mode 3, low byte then high byte, binary
    bool expect_high_ = false;
    std::uint8_t low_byte_ = 0;
    std::uint32_t divisor_ = 65536;
    std::uint8_t port61_ = 0x30;   // speaker and gate off; keyboard bits as the BIOS leaves them
    std::vector<Event> events_;
};

}  // namespace pc
