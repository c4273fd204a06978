// speaker_audio.h - the speaker's timeline turned into band-limited audio.
//
//   SpeakerSynth synth;                                    // 48 kHz
//   synth.render(machine.speaker.events(), machine.clock.cycles(), block);  // live, block by block
//   std::vector<std::int16_t> all = render_speaker(events, end_cycle);      // a whole run
//
// SpeakerSynth plays the event timeline of TimerSpeaker through a model of
// timer channel 2 (mode 3, as timer_speaker.h describes it) and the speaker
// gate, and samples the resulting two-level signal without aliasing: every
// change of level is drawn as a band-limited step (the integral of a
// Kaiser-windowed sinc that passes up to about 20 kHz and stops from the
// Nyquist frequency up), so that the harmonics of a 13 kHz note or a chirp
// near divisor 1 do not fold back into audible tones. A square wave whose
// fundamental is above the Nyquist frequency has nothing left in the audio
// band but its mean level, and is drawn as that level; this keeps the cost
// proportional to the audio's length however high the timer runs.
// After sampling, a DC block (about 15 Hz) and a gentle one-pole low-pass
// (about 12 kHz) stand for the small speaker cone.
//
// The synth is incremental: it keeps its place in the timeline and the
// counter's state between calls, so a frontend can pull audio in small
// blocks while the program runs. Samples lag the timeline by `half_width`
// samples (under a millisecond), the look-ahead the band-limited step needs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "devices/timer_speaker.h"
#include "tables/band_limited_step.h"

namespace pc {

inline constexpr std::uint32_t audio_sample_rate = 48000;

class SpeakerSynth {
public:
    // Samples on each side of a level change that the band-limited step touches.
    static constexpr int half_width = band_limited_step::half_width;

    explicit SpeakerSynth(std::uint32_t sample_rate = audio_sample_rate);

    // Appends every sample that the timeline settles once it is known up to
    // cycle `known_until` (events after it may still come).
    void render(const std::vector<TimerSpeaker::Event>& events, std::uint64_t known_until,
                std::vector<std::int16_t>& out);

    // Appends every remaining sample before `end_cycle`, taking the timeline
    // as complete: the speaker goes on as the last event left it.
    void finish(const std::vector<TimerSpeaker::Event>& events, std::uint64_t end_cycle,
                std::vector<std::int16_t>& out);

    std::uint64_t samples_made() const { return next_sample_; }
    // The sequence number of the first event not yet taken in (TimerSpeaker::Event::sequence).
    std::uint64_t events_taken() const { return next_event_; }
    std::uint32_t sample_rate() const { return sample_rate_; }

private:
    // Samples are made in blocks; a level change spreads into the next block
    // by at most `span` samples.
    static constexpr std::uint64_t block = 1024;
    static constexpr std::size_t span = 2 * half_width + 2;

    void produce(const std::vector<TimerSpeaker::Event>& events, std::uint64_t horizon,
                 std::uint64_t sample_limit, std::vector<std::int16_t>& out);
    std::uint64_t reach(std::uint64_t sample) const;
    void emit(std::uint64_t count, std::vector<std::int16_t>& out);
    static bool silent(double dc_out, double low_pass);
    void settle(std::uint64_t count, double& dc_out, double& low_pass) const;
    void advance(const std::vector<TimerSpeaker::Event>& events, std::uint64_t cycle);
    void apply(const TimerSpeaker::Event& event);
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
    std::uint64_t next_event_ = 0;  // the sequence number of the next event to apply
    std::uint64_t event_base_ = 0;  // the sequence number of events[0]
    bool loaded_ = true;            // a count is loaded since the last control word
    bool gate_ = false;
    bool speaker_ = false;
    bool out_ = true;               // the counter's output
    std::uint32_t count_ = TimerSpeaker::power_on_divisor;
    std::uint32_t pending_ = 0;     // a count waiting for the end of the half-cycle; 0: none
    std::uint64_t half_end_ = 0;    // cycle of the counter's next output change

    // Band-limited sampling: the level drawn so far, and the steps still
    // spreading over the samples of this block (from sample base_ on) and
    // a little of the next. The steps' shapes add up in float; what they
    // settle to, and the filters after, in double, so that a long run does
    // not drift.
    double level_ = 0.0;
    double settled_ = 0.0;
    std::array<float, block + span> spread_{};
    std::array<double, block + span> carry_{};
    std::uint64_t base_ = 0;
    std::uint64_t next_sample_ = 0;
    std::uint64_t steady_from_ = 0;  // no change drawn so far reaches this sample or later

    // The speaker: DC block and low-pass, their state at the last even
    // sample, and the level of the odd sample after it, once made.
    double odd_level_ = 0.0;
    double dc_in_ = 0.0, dc_out_ = 0.0, dc_pole_;
    double low_pass_ = 0.0, low_pass_gain_;
};

// The whole run from cycle 0 to `end_cycle`, as one block.
std::vector<std::int16_t> render_speaker(const std::vector<TimerSpeaker::Event>& events,
                                         std::uint64_t end_cycle,
                                         std::uint32_t sample_rate = audio_sample_rate);

}  // namespace pc
