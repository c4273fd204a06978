#include "devices/speaker_audio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "tables/band_limited_step.h"
#include "tables/clock.h"

namespace pc {

namespace {

constexpr int half_width = SpeakerSynth::half_width;

namespace step = band_limited_step;
constexpr int taps = step::taps;
constexpr int phases = step::phases;
static_assert(step::half_width == half_width);

// The speaker level 1 (output high and passed through), in sample units.
constexpr double full_level = 22000.0;
constexpr double dc_block_hz = 15.0;
constexpr double low_pass_hz = 12000.0;

constexpr std::uint32_t high_ticks(std::uint32_t count) { return (count + 1) / 2; }
constexpr std::uint32_t low_ticks(std::uint32_t count) { return count / 2; }

}  // namespace

SpeakerSynth::SpeakerSynth(std::uint32_t sample_rate)
    : sample_rate_(sample_rate),
      cycles_per_sample_(cpu_hz / sample_rate),
      // The fundamental timer_hz / count is at or above sample_rate / 2.
      nyquist_count_(2 * timer_hz / sample_rate),
      dc_pole_(std::exp(-2.0 * std::numbers::pi * dc_block_hz / sample_rate)),
      low_pass_gain_(1.0 - std::exp(-2.0 * std::numbers::pi * low_pass_hz / sample_rate)) {}

void SpeakerSynth::render(const std::vector<TimerSpeaker::Event>& events, std::uint64_t known_until,
                          std::vector<std::int16_t>& out) {
    produce(events, known_until, std::numeric_limits<std::uint64_t>::max(), out);
}

void SpeakerSynth::finish(const std::vector<TimerSpeaker::Event>& events, std::uint64_t end_cycle,
                          std::vector<std::int16_t>& out) {
    const auto end_sample = static_cast<std::uint64_t>(static_cast<double>(end_cycle) / cycles_per_sample_);
    produce(events, std::numeric_limits<std::uint64_t>::max(), end_sample, out);
}

// Sample n is settled once every change up to cycle reach(n) is known, half
// a window after it: a later change is drawn from sample n + 1 on.
std::uint64_t SpeakerSynth::reach(std::uint64_t sample) const {
    return static_cast<std::uint64_t>(static_cast<double>(sample + half_width) * cycles_per_sample_);
}

// A block at a time (or as much of it as the horizon settles): first every
// change that reaches into it is drawn, in time order, then its samples are
// made in one run. A change drawn early touches only samples after those it
// is too late for, so the samples are those of drawing change by change.
void SpeakerSynth::produce(const std::vector<TimerSpeaker::Event>& events, std::uint64_t horizon,
                           std::uint64_t sample_limit, std::vector<std::int16_t>& out) {
    // The timeline may have forgotten its oldest events; a reader that fell
    // behind them goes on from the oldest kept.
    event_base_ = events.empty() ? next_event_ : events.front().sequence;
    next_event_ = std::max(next_event_, event_base_);
    while (next_sample_ < sample_limit) {
        if (reach(next_sample_) > horizon) break;
        std::uint64_t last = std::min(sample_limit - 1, base_ + block - 1);
        if (reach(last) > horizon) {
            // The last sample the horizon settles.
            const double guess = static_cast<double>(horizon) / cycles_per_sample_ - half_width;
            std::uint64_t until = guess <= static_cast<double>(next_sample_) ? next_sample_
                                  : static_cast<std::uint64_t>(std::min(guess, static_cast<double>(last)));
            while (until < last && reach(until + 1) <= horizon) ++until;
            while (until > next_sample_ && reach(until) > horizon) --until;
            last = until;
        }
        advance(events, reach(last));
        emit(last + 1 - next_sample_, out);
    }
}

namespace {

// Clamped and rounded half away from zero, without a branch.
inline std::int16_t quantised(double value) {
    const double clamped = std::min(std::max(value * full_level, -32768.0), 32767.0);
    return static_cast<std::int16_t>(clamped + std::copysign(0.5, clamped));
}

}  // namespace

// The filters' output stays under half a step: the level has held long
// enough for the DC block to take it all, and what the speaker still moves
// only dies away. (After a held level the low-pass output never exceeds the
// larger of itself and the DC block's output, which only shrinks.)
bool SpeakerSynth::silent(double dc_out, double low_pass) {
    return std::max(std::abs(dc_out), std::abs(low_pass)) * full_level < 0.4;
}

// The filters' state `count` samples on with the level held, worked out at
// once: the DC block's output shrinks by its pole each sample, and the
// low-pass follows it. Once too small to matter it is nothing, so that the
// arithmetic never meets numbers too small for the hardware's fast path.
void SpeakerSynth::settle(std::uint64_t count, double& dc_out, double& low_pass) const {
    const double keep = 1.0 - low_pass_gain_;
    const double n = static_cast<double>(count);
    const double pole_n = std::pow(dc_pole_, n), keep_n = std::pow(keep, n);
    low_pass = keep_n * low_pass + low_pass_gain_ * dc_pole_ * dc_out * (pole_n - keep_n) / (dc_pole_ - keep);
    dc_out *= pole_n;
    if (std::max(std::abs(dc_out), std::abs(low_pass)) < 1e-30) dc_out = low_pass = 0.0;
}

// Makes `count` samples from the current one on; the caller has drawn every
// change in their reach and seen to it that they stay in the block.
//
// The filters step two samples at a time, from one even sample to the next:
// each state then goes on by one multiply and one add a pair, where sample
// by sample it would be two chains of dependent arithmetic as long again. An
// odd sample is drawn from the even state before it and keeps its level for
// the next step, so that every sample is worked out the same way however
// the samples are split into runs.
void SpeakerSynth::emit(std::uint64_t count, std::vector<std::int16_t>& out) {
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(count));  // a block's worth: fits a 32-bit size_t too
    std::int16_t* samples = out.data() + start;
    const std::size_t from = static_cast<std::size_t>(next_sample_ - base_);
    // The filters' state in locals for the run, so that it stays in registers.
    const double* carry = carry_.data() + from;
    const float* spread = spread_.data() + from;
    const double pole = dc_pole_, pole2 = pole * pole;
    const double gain = low_pass_gain_, keep = 1.0 - gain, keep2 = keep * keep, keep_gain = keep * gain;
    double settled = settled_, odd_level = odd_level_, dc_in = dc_in_, dc_out = dc_out_, low_pass = low_pass_;
    // The odd sample after the even state: its DC block and low-pass output.
    const auto odd_blocked = [&](double level) { return (level - dc_in) + pole * dc_out; };
    const auto odd = [&](double level) { return keep * low_pass + gain * odd_blocked(level); };
    // The even sample after `odd_level`: the state goes on to it.
    const auto even = [&](double level) {
        const double blocked = ((level - odd_level) + pole * (odd_level - dc_in)) + pole2 * dc_out;
        low_pass = keep2 * low_pass + (keep_gain * odd_blocked(odd_level) + gain * blocked);
        dc_in = level;
        dc_out = blocked;
        return low_pass;
    };
    // From `steady` on no change reaches: the level holds.
    const std::size_t steady = static_cast<std::size_t>(std::clamp(steady_from_, next_sample_, next_sample_ + count) - next_sample_);
    std::size_t i = 0;
    if ((next_sample_ & 1) == 0 && count > 0) {
        settled += carry[0];
        samples[0] = quantised(even(settled + static_cast<double>(spread[0])));
        i = 1;
    }
    for (; i + 2 <= count; i += 2) {
        if (i >= steady && odd_level == settled && dc_in == settled && silent(dc_out, low_pass)) {
            // The level held and the speaker settled: nothing to hear until the next change.
            const std::size_t pairs = (count - i) / 2;
            std::fill(samples + i, samples + i + 2 * pairs, std::int16_t{0});
            settle(2 * pairs, dc_out, low_pass);
            i += 2 * pairs;
            break;
        }
        settled += carry[i];
        odd_level = settled + static_cast<double>(spread[i]);
        samples[i] = quantised(odd(odd_level));
        settled += carry[i + 1];
        samples[i + 1] = quantised(even(settled + static_cast<double>(spread[i + 1])));
    }
    if (i < count) {
        settled += carry[i];
        odd_level = settled + static_cast<double>(spread[i]);
        samples[i] = quantised(odd(odd_level));
    }
    settled_ = settled;
    odd_level_ = odd_level;
    dc_in_ = dc_in;
    dc_out_ = dc_out;
    low_pass_ = low_pass;
    next_sample_ += count;
    if (next_sample_ - base_ == block) {
        // Steps reach at most a window past the block: carry them to the next one.
        std::copy(spread_.begin() + block, spread_.end(), spread_.begin());
        std::fill(spread_.begin() + (spread_.size() - block), spread_.end(), 0.0f);
        std::copy(carry_.begin() + block, carry_.end(), carry_.begin());
        std::fill(carry_.begin() + (carry_.size() - block), carry_.end(), 0.0);
        base_ += block;
    }
}

// Runs the counter and the timeline up to `cycle`, in time order; an output
// change and an event at the same cycle take the change first.
void SpeakerSynth::advance(const std::vector<TimerSpeaker::Event>& events, std::uint64_t cycle) {
    for (;;) {
        const std::size_t index = static_cast<std::size_t>(next_event_ - event_base_);
        const std::uint64_t next_event = index < events.size() ? events[index].cycle
                                                               : std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t limit = std::min(next_event, cycle);
        if (counting()) {
            if (above_nyquist(count_) && pending_ == 0) {
                // Whole periods leave the drawn level (the mean) as it is: skip them.
                const std::uint64_t period = static_cast<std::uint64_t>(count_) * cycles_per_tick;
                if (half_end_ + period <= limit) half_end_ += (limit - half_end_) / period * period;
            }
            if (half_end_ <= limit) {
                edge();
                continue;
            }
        }
        if (next_event > cycle) return;
        apply(events[index]);
        ++next_event_;
    }
}

void SpeakerSynth::apply(const TimerSpeaker::Event& event) {
    switch (event.change) {
        case TimerSpeaker::Change::control_word:
            loaded_ = false;
            pending_ = 0;
            out_ = true;
            break;
        case TimerSpeaker::Change::count:
            if (!loaded_) {
                loaded_ = true;
                count_ = event.divisor;
                if (gate_) start_counting(event.cycle);
            } else if (gate_) {
                pending_ = event.divisor;  // from the end of the current half-cycle
            } else {
                count_ = event.divisor;    // the next rising gate loads it, over any count still waiting
                pending_ = 0;
            }
            break;
        case TimerSpeaker::Change::port61: {
            const bool rising = event.gate && !gate_;
            if (!event.gate) out_ = true;
            gate_ = event.gate;
            speaker_ = event.speaker;
            if (rising && loaded_) {
                count_ = event.divisor;  // the gate reloads the latest count written
                pending_ = 0;
                start_counting(event.cycle);
            }
            break;
        }
    }
    update_level(event.cycle);
}

// The end of a half-cycle: the output turns over, a waiting count takes over.
void SpeakerSynth::edge() {
    const std::uint64_t cycle = half_end_;
    if (pending_ != 0) {
        count_ = pending_;
        pending_ = 0;
    }
    out_ = !out_;
    std::uint32_t ticks = out_ ? high_ticks(count_) : low_ticks(count_);
    if (ticks == 0) {  // a count of 1 has no low half: the output stays high
        out_ = true;
        ticks = high_ticks(count_);
    }
    half_end_ = cycle + static_cast<std::uint64_t>(ticks) * cycles_per_tick;
    update_level(cycle);
}

void SpeakerSynth::start_counting(std::uint64_t cycle) {
    out_ = true;
    half_end_ = cycle + static_cast<std::uint64_t>(high_ticks(count_)) * cycles_per_tick;
}

void SpeakerSynth::update_level(std::uint64_t cycle) {
    double level = 0.0;
    if (speaker_) {
        if (counting() && above_nyquist(count_)) {
            level = static_cast<double>(high_ticks(count_)) / count_;
        } else {
            level = out_ ? 1.0 : 0.0;
        }
    }
    if (level != level_) {
        add_step(level - level_, cycle);
        level_ = level;
    }
}

// Spreads a change of level over the samples around it; after them the
// change holds in full. The change at `at` samples touches the samples from
// floor(at) - (half_width - 1) to floor(at) + half_width, as far as they are
// still to come.
void SpeakerSynth::add_step(double size, std::uint64_t cycle) {
    const double at = static_cast<double>(cycle) / cycles_per_sample_;
    const double whole = std::floor(at);
    const double position = (at - whole) * phases;
    const int phase = std::min(static_cast<int>(position), phases - 1);
    const auto mix = static_cast<float>(position - phase);
    const auto first = static_cast<std::int64_t>(whole) - (half_width - 1);
    const auto next = static_cast<std::int64_t>(next_sample_);
    const int skipped = static_cast<int>(std::clamp<std::int64_t>(next - first, 0, taps));
    const float* left = step::row(phase);
    const float* right = step::row(phase + 1);
    const float left_size = static_cast<float>(size) * (1.0f - mix);
    const float right_size = static_cast<float>(size) * mix;
    float* spread = spread_.data() + (first + skipped - static_cast<std::int64_t>(base_));
    for (int k = skipped; k < taps; ++k) spread[k - skipped] += left_size * left[k] + right_size * right[k];
    const std::int64_t after = std::max(first + taps, next);
    carry_[static_cast<std::size_t>(after - static_cast<std::int64_t>(base_))] += size;
    steady_from_ = std::max(steady_from_, static_cast<std::uint64_t>(after) + 1);
}

std::vector<std::int16_t> render_speaker(const std::vector<TimerSpeaker::Event>& events, std::uint64_t end_cycle,
                                         std::uint32_t sample_rate) {
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(static_cast<double>(end_cycle) / cpu_hz * sample_rate) + 1);
    SpeakerSynth synth(sample_rate);
    synth.finish(events, end_cycle, samples);
    return samples;
}

}  // namespace pc
