// pacing.h - the virtual clock held to the time a person hears and sees.
//
// The window and the web page run the program in real time. The sound up to
// the virtual clock is queued ahead of the sound device, and the program waits
// until the device has played it down to a cushion: the device's own clock
// paces the program, so picture and sound never drift apart. Where no sound
// plays (none could be opened, the page may not play yet, the device stopped
// taking sound) the wall clock paces instead. A headless run is never paced.
//
// The frontend lends the pacer its clock, its sound queue and its way of
// waiting (a thread's sleep, the browser's timers):
//
//   class Window : public Frontend, PacingHost { ... };
//   ClockPacer pacer(*this, {cushion_samples, 2.0, 10.0});
//   pacer.restart(machine);  // the clock stood still (a wait for a key)
//   pacer.pace(machine);     // as time passes, once the sound is queued
#pragma once

#include <cstdint>

namespace pc {

class Machine;

class PacingHost {
public:
    virtual ~PacingHost() = default;
    // A steady wall clock, in milliseconds.
    virtual double now_ms() = 0;
    // Waits about `milliseconds`, then meets the program's frontend duties
    // (a stop asked for throws ProgramStopped from here).
    virtual void nap(Machine& machine, double milliseconds) = 0;
    // Samples queued and not yet played; negative while no sound plays.
    virtual std::int64_t sound_queued() = 0;
};

struct PacingSettings {
    std::int64_t cushion_samples;  // kept queued ahead of the device
    double shortest_nap_ms;
    double longest_nap_ms;
};

class ClockPacer {
public:
    enum class Paced : std::uint8_t {
        by_sound,
        by_wall_clock,
        sound_stalled,  // the device took nothing for a while: the wall clock paces from now on
    };

    ClockPacer(PacingHost& host, PacingSettings settings) : host_(host), settings_(settings) {}

    // Pacing starts afresh from the clock as it is now.
    void restart(const Machine& machine);
    // For a sound device known only once it opened.
    void set_cushion(std::int64_t samples) { settings_.cushion_samples = samples; }
    // Virtual time per wall time where the wall clock paces (2: twice the
    // PC's pace); the sound's own pace is the frontend's to set.
    void set_rate(double rate) { rate_ = rate; }

    // Waits until the program is no further ahead of the sound (or the wall
    // clock) than it should be.
    Paced pace(Machine& machine);

private:
    bool pace_to_sound(Machine& machine, std::int64_t queued);
    void pace_to_wall_clock(Machine& machine);
    double nap_length(double ahead_ms) const;

    PacingHost& host_;
    PacingSettings settings_;
    bool by_sound_ = true;
    double rate_ = 1.0;
    double wall_anchor_ms_ = 0.0;
    std::uint64_t cycle_anchor_ = 0;
};

}  // namespace pc
