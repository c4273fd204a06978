#include "devices/speaker_audio.h"

#include "machine/clock.h"

namespace pc {

// Timer channel 2 in mode 3 drives the speaker with a square wave of
// 1193182 / divisor Hz while bits 0 and 1 of port 61h are both set.
std::vector<std::int16_t> render_speaker(const std::vector<TimerSpeaker::Event>& events,
                                         std::uint64_t end_cycle, std::uint32_t sample_rate) {
    constexpr double timer_hz = 1193182.0;
    const std::uint64_t count = static_cast<std::uint64_t>(static_cast<double>(end_cycle) / cpu_hz * sample_rate);
    std::vector<std::int16_t> samples(count, 0);
    std::size_t next = 0;
    std::uint32_t divisor = 65536;
    bool sounding = false;
    double phase = 0.0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const double cycle = static_cast<double>(i) * cpu_hz / sample_rate;
        while (next < events.size() && static_cast<double>(events[next].cycle) <= cycle) {
            divisor = events[next].divisor;
            sounding = events[next].gate && events[next].speaker;
            ++next;
        }
        if (!sounding) continue;
        phase += timer_hz / divisor / sample_rate;
        phase -= static_cast<std::uint64_t>(phase);
        samples[i] = phase < 0.5 ? 8000 : -8000;
    }
    return samples;
}

}  // namespace pc
