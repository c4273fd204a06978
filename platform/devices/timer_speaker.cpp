/*
 * Turns writes to ports 42h, 43h and 61h into a timeline of speaker changes for later playback. A
 * write updates the registers before it is recorded, so an event carries the state after the
 * change. Once a reader has passed some events, it can have them dropped by sequence number.
 */
#include "devices/timer_speaker.h"

#include <algorithm>

namespace pc {

void TimerSpeaker::write(std::uint16_t port, std::uint8_t value, std::uint64_t cycle) {
    switch (port) {
        case 0x43: {
            if ((value >> 6) != 2) break;          // another channel (or the 8254 read-back)
            if (((value >> 4) & 3) == 0) break;    // counter latch: no change to the channel
            control_ = value;
            // A count left half written is dropped here, so the next byte to port 42h is again
            // taken as a low byte.
            expect_high_ = false;
            record(cycle, Change::control_word);
            break;
        }
        case 0x42: {
            switch ((control_ >> 4) & 3) {
                case 3:  // low byte, then high byte
                    if (!expect_high_) {
                        low_byte_ = value;
                        expect_high_ = true;
                        // The low byte alone makes no event, as the count is not complete: 33h
                        // then 05h records one count, 0533h.
                        return;
                    }
                    expect_high_ = false;
                    load(static_cast<std::uint32_t>(low_byte_) | (static_cast<std::uint32_t>(value) << 8), cycle);
                    break;
                case 1: load(value, cycle); break;                                     // low byte only
                case 2: load(static_cast<std::uint32_t>(value) << 8, cycle); break;    // high byte only
                default: break;
            }
            break;
        }
        case 0x61:
            port61_ = value;
            record(cycle, Change::port61);
            break;
        default:
            break;
    }
}

void TimerSpeaker::load(std::uint32_t count, std::uint64_t cycle) {
    divisor_ = count == 0 ? 65536 : count;
    record(cycle, Change::count);
}

std::uint8_t TimerSpeaker::read(std::uint16_t port, std::uint64_t) const {
    if (port == 0x61) return port61_;
    return 0xFF;
}

void TimerSpeaker::record(std::uint64_t cycle, Change change) {
    events_.push_back({cycle, change, divisor_, (port61_ & 1) != 0, (port61_ & 2) != 0, recorded_++});
}

void TimerSpeaker::forget_events_before(std::uint64_t sequence) {
    if (events_.empty() || sequence <= events_.front().sequence) return;
    // Sequence numbers run without gaps, so the difference is a number of events: with 5000 in
    // front, 9500 gives 4500. The cap covers a sequence past the end.
    const auto forgettable = static_cast<std::size_t>(std::min<std::uint64_t>(sequence - events_.front().sequence, events_.size()));
    // Erasing moves what is kept: only worth it once most of the timeline goes.
    if (forgettable < 4096 || forgettable < events_.size() / 2) return;
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(forgettable));
}

}  // namespace pc
