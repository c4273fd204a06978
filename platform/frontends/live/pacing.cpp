#include "frontends/live/pacing.h"

#include <algorithm>

#include "devices/speaker_audio.h"
#include "machine/machine.h"

namespace pc {

namespace {

// A sound device that takes nothing for this long has stopped; the wall
// clock paces instead. Behind the wall clock by more than this (the host
// stalled), the pacing starts afresh instead of racing to catch up.
constexpr double stalled_sound_ms = 500.0;
constexpr double most_behind_ms = 250.0;

constexpr double samples_per_ms = audio_sample_rate / 1000.0;

}  // namespace

void ClockPacer::restart(const Machine& machine) {
    wall_anchor_ms_ = host_.now_ms();
    cycle_anchor_ = machine.clock.cycles();
}

ClockPacer::Paced ClockPacer::pace(Machine& machine) {
    const std::int64_t queued = by_sound_ ? host_.sound_queued() : -1;
    if (queued < 0) {
        pace_to_wall_clock(machine);
        return Paced::by_wall_clock;
    }
    if (!pace_to_sound(machine, queued)) {
        by_sound_ = false;
        restart(machine);
        return Paced::sound_stalled;
    }
    // Should the sound go, the wall clock takes over from here.
    restart(machine);
    return Paced::by_sound;
}

// Waits while more than the cushion is queued; false when the device stopped
// taking sound.
bool ClockPacer::pace_to_sound(Machine& machine, std::int64_t queued) {
    double progress_ms = host_.now_ms();
    while (queued > settings_.cushion_samples) {
        const double nap_ms = nap_length(static_cast<double>(queued - settings_.cushion_samples) / samples_per_ms);
        const double before = host_.now_ms();
        host_.nap(machine, nap_ms);
        const std::int64_t now_queued = host_.sound_queued();
        if (now_queued < 0) return true;  // the sound went: the wall clock paces next time
        const double now = host_.now_ms();
        // A nap held up far beyond its length (the run paused) is no sign of
        // a device that stopped.
        if (now_queued < queued || now - before > nap_ms + stalled_sound_ms / 2) {
            progress_ms = now;
        } else if (now - progress_ms > stalled_sound_ms) {
            return false;
        }
        queued = now_queued;
    }
    return true;
}

// The program waits until the wall clock has caught up with the virtual clock.
void ClockPacer::pace_to_wall_clock(Machine& machine) {
    const double due =
        wall_anchor_ms_ + static_cast<double>(machine.clock.cycles() - cycle_anchor_) / cpu_hz * 1000.0 / rate_;
    double now = host_.now_ms();
    if (now - due > most_behind_ms) {
        restart(machine);
        return;
    }
    while (now < due) {
        host_.nap(machine, nap_length(due - now));
        now = host_.now_ms();
    }
}

double ClockPacer::nap_length(double ahead_ms) const {
    return std::clamp(ahead_ms, settings_.shortest_nap_ms, settings_.longest_nap_ms);
}

}  // namespace pc
