// speaker_audio.h - turns the speaker's timeline into audio samples.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/timer_speaker.h"

namespace pc {

inline constexpr std::uint32_t audio_sample_rate = 48000;

// Samples of the speaker from cycle 0 up to `end_cycle` at `sample_rate`.
std::vector<std::int16_t> render_speaker(const std::vector<TimerSpeaker::Event>& events,
                                         std::uint64_t end_cycle, std::uint32_t sample_rate);

}  // namespace pc
