#include "devices/timer_speaker.h"

namespace pc {

void TimerSpeaker::write(std::uint16_t port, std::uint8_t value, std::uint64_t cycle) {
    switch (port) {
        case 0x43:
            if ((value >> 6) == 2) {  // channel 2
                control_ = value;
                expect_high_ = false;
            }
            break;
        case 0x42: {
            const std::uint8_t access = (control_ >> 4) & 3;
            if (access == 3) {  // low byte, then high byte
                if (!expect_high_) {
                    low_byte_ = value;
                    expect_high_ = true;
                    return;
                }
                expect_high_ = false;
                const std::uint32_t loaded = static_cast<std::uint32_t>(low_byte_) | (value << 8);
                divisor_ = loaded == 0 ? 65536 : loaded;
            } else if (access == 1) {
                divisor_ = value == 0 ? 65536 : value;
            } else if (access == 2) {
                const std::uint32_t loaded = static_cast<std::uint32_t>(value) << 8;
                divisor_ = loaded == 0 ? 65536 : loaded;
            }
            record(cycle);
            break;
        }
        case 0x61:
            port61_ = value;
            record(cycle);
            break;
        default:
            break;
    }
}

std::uint8_t TimerSpeaker::read(std::uint16_t port, std::uint64_t) const {
    if (port == 0x61) return port61_;
    return 0xFF;
}

void TimerSpeaker::record(std::uint64_t cycle) {
    events_.push_back({cycle, divisor_, (port61_ & 1) != 0, (port61_ & 2) != 0});
}

}  // namespace pc
