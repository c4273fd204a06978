// The speaker's sound as the synthesis first computed it, in double precision
// sample by sample with an interpolated step table: the reference the fast
// synthesis of devices/speaker_audio.cpp is held to (within one step of the
// 16-bit samples).
#include "speaker_reference.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "tables/clock.h"

namespace reference {

using pc::TimerSpeaker;
using pc::cpu_hz;
using pc::timer_hz;
using pc::cycles_per_tick;


namespace {

constexpr int half_width = ReferenceSynth::half_width;

// The band-limited step: the running integral of a Kaiser-windowed sinc
// spanning half_width samples on each side, tabulated at `phases` points per
// sample and read with linear interpolation. The sinc's -6 dB point is at
// 0.4583 of the sample rate (22 kHz at 48 kHz); with beta 8 the window's
// transition is about 3.8 kHz wide, so the passband reaches 20 kHz and the
// stopband (about -80 dB) begins at the Nyquist frequency.
constexpr int phases = 512;
constexpr double cutoff = 0.4583;
constexpr double kaiser_beta = 8.0;

double bessel_i0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 60; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17) break;
    }
    return sum;
}

double windowed_sinc(double u) {
    const double ratio = u / half_width;
    if (ratio <= -1.0 || ratio >= 1.0) return 0.0;
    const double window = bessel_i0(kaiser_beta * std::sqrt(1.0 - ratio * ratio)) / bessel_i0(kaiser_beta);
    const double x = 2.0 * cutoff * u;
    const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    return 2.0 * cutoff * sinc * window;
}

class StepTable {
public:
    StepTable() : values_(points + 2) {
        constexpr int substeps = 4;
        const double dt = 1.0 / (phases * substeps);
        double sum = 0.0;
        double previous = windowed_sinc(-half_width);
        for (int i = 1; i <= points; ++i) {
            for (int s = 1; s <= substeps; ++s) {
                const double value = windowed_sinc(-half_width + ((i - 1) * substeps + s) * dt);
                sum += 0.5 * (previous + value) * dt;
                previous = value;
            }
            values_[i] = sum;
        }
        for (double& value : values_) value /= sum;  // the step rises exactly from 0 to 1
        values_[points + 1] = 1.0;
    }

    // The step at `x` samples after the change, -half_width <= x <= half_width.
    double at(double x) const {
        const double position = (x + half_width) * phases;
        if (position <= 0.0) return 0.0;
        const int index = static_cast<int>(position);
        if (index >= points) return 1.0;
        const double fraction = position - index;
        return values_[index] + fraction * (values_[index + 1] - values_[index]);
    }

private:
    static constexpr int points = 2 * half_width * phases;
    std::vector<double> values_;
};

const StepTable& step_table() {
    static const StepTable table;
    return table;
}

// The speaker level 1 (output high and passed through), in sample units.
constexpr double full_level = 22000.0;
constexpr double dc_block_hz = 15.0;
constexpr double low_pass_hz = 12000.0;

constexpr std::uint32_t high_ticks(std::uint32_t count) { return (count + 1) / 2; }
constexpr std::uint32_t low_ticks(std::uint32_t count) { return count / 2; }

}  // namespace

ReferenceSynth::ReferenceSynth(std::uint32_t sample_rate)
    : sample_rate_(sample_rate),
      cycles_per_sample_(cpu_hz / sample_rate),
      // The fundamental timer_hz / count is at or above sample_rate / 2.
      nyquist_count_(2 * timer_hz / sample_rate),
      dc_pole_(std::exp(-2.0 * std::numbers::pi * dc_block_hz / sample_rate)),
      low_pass_gain_(1.0 - std::exp(-2.0 * std::numbers::pi * low_pass_hz / sample_rate)) {
    step_table();
}

void ReferenceSynth::render(const std::vector<TimerSpeaker::Event>& events, std::uint64_t known_until,
                          std::vector<std::int16_t>& out) {
    produce(events, known_until, std::numeric_limits<std::uint64_t>::max(), out);
}

void ReferenceSynth::finish(const std::vector<TimerSpeaker::Event>& events, std::uint64_t end_cycle,
                          std::vector<std::int16_t>& out) {
    const auto end_sample = static_cast<std::uint64_t>(static_cast<double>(end_cycle) / cycles_per_sample_);
    produce(events, std::numeric_limits<std::uint64_t>::max(), end_sample, out);
}

void ReferenceSynth::produce(const std::vector<TimerSpeaker::Event>& events, std::uint64_t horizon,
                           std::uint64_t sample_limit, std::vector<std::int16_t>& out) {
    while (next_sample_ < sample_limit) {
        // A sample is settled once every change within half_width of it is known.
        const auto reach =
            static_cast<std::uint64_t>(static_cast<double>(next_sample_ + half_width) * cycles_per_sample_);
        if (reach > horizon) break;
        advance(events, reach);

        const std::uint32_t slot = static_cast<std::uint32_t>(next_sample_) & (ring_size - 1);
        settled_ += carry_[slot];
        carry_[slot] = 0.0;
        const double level = settled_ + spread_[slot];
        spread_[slot] = 0.0;

        const double blocked = level - dc_in_ + dc_pole_ * dc_out_;
        dc_in_ = level;
        dc_out_ = blocked;
        low_pass_ += low_pass_gain_ * (blocked - low_pass_);

        const double sample = std::clamp(std::round(low_pass_ * full_level), -32768.0, 32767.0);
        out.push_back(static_cast<std::int16_t>(sample));
        ++next_sample_;
    }
}

// Runs the counter and the timeline up to `cycle`, in time order; an output
// change and an event at the same cycle take the change first.
void ReferenceSynth::advance(const std::vector<TimerSpeaker::Event>& events, std::uint64_t cycle) {
    for (;;) {
        const std::uint64_t next_event = next_event_ < events.size() ? events[next_event_].cycle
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
        apply(events[next_event_++]);
    }
}

void ReferenceSynth::apply(const TimerSpeaker::Event& event) {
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
void ReferenceSynth::edge() {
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

void ReferenceSynth::start_counting(std::uint64_t cycle) {
    out_ = true;
    half_end_ = cycle + static_cast<std::uint64_t>(high_ticks(count_)) * cycles_per_tick;
}

void ReferenceSynth::update_level(std::uint64_t cycle) {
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
// change holds in full.
void ReferenceSynth::add_step(double size, std::uint64_t cycle) {
    const StepTable& table = step_table();
    const double at = static_cast<double>(cycle) / cycles_per_sample_;
    auto first = static_cast<std::int64_t>(std::ceil(at - half_width));
    const auto last = static_cast<std::int64_t>(std::floor(at + half_width));
    first = std::max(first, static_cast<std::int64_t>(next_sample_));
    for (std::int64_t n = first; n <= last; ++n) {
        spread_[static_cast<std::uint64_t>(n) & (ring_size - 1)] += size * table.at(static_cast<double>(n) - at);
    }
    const std::int64_t after = std::max(last + 1, static_cast<std::int64_t>(next_sample_));
    carry_[static_cast<std::uint64_t>(after) & (ring_size - 1)] += size;
}

std::vector<std::int16_t> render_speaker(const std::vector<TimerSpeaker::Event>& events, std::uint64_t end_cycle,
                                         std::uint32_t sample_rate) {
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(static_cast<double>(end_cycle) / cpu_hz * sample_rate) + 1);
    ReferenceSynth synth(sample_rate);
    synth.finish(events, end_cycle, samples);
    return samples;
}

}  // namespace reference
