// speaker_reference.h - the speaker's sound computed the slow, plain way, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/speaker_audio.h"
#include "devices/timer_speaker.h"

namespace reference {

class ReferenceSynth {
public:
    // Samples on each side of a level change that the band-limited step touches.
    static constexpr int half_width = 32;

    explicit ReferenceSynth(std::uint32_t sample_rate = pc::audio_sample_rate);

    // Appends every sample that the timeline settles once it is known up to
    // cycle `known_until` (events after it may still come).
    void render(const std::vector<pc::TimerSpeaker::Event>& events, std::uint64_t known_until,
                std::vector<std::int16_t>& out);

    // Appends every remaining sample before `end_cycle`, taking the timeline
    // as complete: the speaker goes on as the last event left it.
    void finish(const std::vector<pc::TimerSpeaker::Event>& events, std::uint64_t end_cycle,
                std::vector<std::int16_t>& out);

    std::uint64_t samples_made() const { return next_sample_; }
    std::uint32_t sample_rate() const { return sample_rate_; }

private:
    static constexpr std::uint32_t ring_size = 256;  // > 2 * half_width + 2, a power of two

    void produce(const std::vector<pc::TimerSpeaker::Event>& events, std::uint64_t horizon,
                 std::uint64_t sample_limit, std::vector<std::int16_t>& out);
    void advance(const std::vector<pc::TimerSpeaker::Event>& events, std::uint64_t cycle);
    void apply(const pc::TimerSpeaker::Event& event);
    void edge();
    void start_counting(std::uint64_t cycle);
    void update_level(std::uint64_t cycle);
    void add_step(double size, std::uint64_t cycle);
    bool counting() const { return loaded_ && gate_; }
    bool above_nyquist(std::uint32_t count) const { return count <= nyquist_count_; }

    std::uint32_t sample_rate_;
    double cycles_per_sample_;
    std::uint32_t nyquist_count_;  // counts up to this one sound at or above the Nyquist frequency

    // Timer channel 2 and port 61h.
    std::size_t next_event_ = 0;
    bool loaded_ = true;            // a count is loaded since the last control word
    bool gate_ = false;
    bool speaker_ = false;
    bool out_ = true;               // the counter's output
    std::uint32_t count_ = pc::TimerSpeaker::power_on_divisor;
    std::uint32_t pending_ = 0;     // a count waiting for the end of the half-cycle; 0: none
    std::uint64_t half_end_ = 0;    // cycle of the counter's next output change

    // Band-limited sampling: the level drawn so far, and the steps still
    // spreading over the next samples.
    double level_ = 0.0;
    double settled_ = 0.0;
    double spread_[ring_size] = {};
    double carry_[ring_size] = {};
    std::uint64_t next_sample_ = 0;

    // The speaker: DC block and low-pass.
    double dc_in_ = 0.0, dc_out_ = 0.0, dc_pole_;
    double low_pass_ = 0.0, low_pass_gain_;
};

std::vector<std::int16_t> render_speaker(const std::vector<pc::TimerSpeaker::Event>& events, std::uint64_t end_cycle,
                                         std::uint32_t sample_rate = pc::audio_sample_rate);

}  // namespace reference
