// Sound effects: loops of divisor writes and short countdowns.
#include "graphics/sound/effects.h"
#include "graphics/sound/effects_internal.h"

#include "graphics/sound/tones.h"
#include "graphics/sound/tones_internal.h"
#include "pc/pc.h"

std::uint16_t sound_from = 0;
std::uint16_t sound_to = 0;
std::uint16_t noise_seed = 0;

namespace {

std::uint32_t full_count(std::uint16_t count) { return count == 0 ? 65536u : count; }

constexpr std::uint16_t noise_increment = 0x9248;
constexpr std::uint32_t chirp_pause = 800;

}  // namespace

std::uint16_t noise_next() {
    pc::charge(pc::Work::call_and_return);
    pc::charge(pc::Work::random_step);
    const auto sum = static_cast<std::uint16_t>(noise_seed + noise_increment);
    noise_seed = static_cast<std::uint16_t>((sum >> 3) | (sum << 13));  // rotate right by 3
    return noise_seed;
}

std::uint16_t scale_random(std::uint16_t r) {
    pc::charge(pc::Work::call_and_return);
    pc::charge(pc::Work::multiply_16_by_16);
    const auto span = static_cast<std::uint16_t>(sound_to - sound_from);
    const std::uint32_t product = static_cast<std::uint32_t>(span) * r;
    return static_cast<std::uint16_t>(sound_from + (product >> 16));
}

void noise(std::uint16_t lo_hz, std::uint16_t hi_hz, std::uint16_t count) {
    pc::charge(pc::Work::call_and_return);
    sound_from = lo_hz;
    sound_to = hi_hz;
    noise_seed = 0;
    set_divisor(hz_to_divisor(hi_hz));
    speaker_on();
    for (std::uint32_t i = 0; i < full_count(count); ++i) {
        pc::charge(pc::Work::loop_step);
        set_divisor(hz_to_divisor(scale_random(noise_next())));
    }
    speaker_off();
}

void noise_bursts() {
    pc::charge(pc::Work::call_and_return);
    for (int burst = 0; burst < 16; ++burst) {
        pc::charge(pc::Work::loop_step);
        noise(256, 4096, 256);
        busy_wait(50);
    }
}

void sweep(std::uint16_t start_hz, std::uint16_t end_hz, std::uint16_t pause) {
    pc::charge(pc::Work::call_and_return);
    sound_from = start_hz;
    sound_to = end_hz;
    speaker_on();  // sounds, for an instant, whatever divisor channel 2 held
    const std::int16_t step =
        static_cast<std::int16_t>(start_hz) <= static_cast<std::int16_t>(end_hz) ? 1 : -1;
    std::uint16_t hz = start_hz;
    for (;;) {
        set_divisor(hz_to_divisor(hz));
        pc::countdown(full_count(pause));
        pc::charge(pc::Work::loop_step);
        if (hz == sound_to) break;
        hz = static_cast<std::uint16_t>(hz + step);
    }
    speaker_off();
}

void siren() {
    pc::charge(pc::Work::call_and_return);
    for (int glide = 0; glide < 5; ++glide) {
        pc::charge(pc::Work::loop_step);
        sweep(256, 4096, 1);
    }
}

// `steps` counts the steps. When the divisor counted down reaches 1
// (1.19 MHz, far above hearing) the ramp stays there for the steps that are
// left: a ramp longer than its start divisor ends in silence, and counting
// down never writes a divisor of 0, which the timer would take as 65536, a
// loud 18 Hz. A start divisor of 0 is the timer's 65536, counted down from there.
void chirp(std::uint16_t start_divisor, std::uint16_t steps) {
    pc::charge(pc::Work::call_and_return);
    std::uint32_t divisor = full_count(start_divisor);
    for (std::uint32_t i = 0; i < full_count(steps); ++i) {
        pc::charge(pc::Work::loop_step);
        pc::outp(timer_control_port, tone_mode);
        pc::outp(timer2_port, static_cast<std::uint8_t>(divisor & 0xFF));
        pc::outp(timer2_port, static_cast<std::uint8_t>((divisor >> 8) & 0xFF));
        pc::outp(speaker_port, static_cast<std::uint8_t>(pc::inp(speaker_port) | speaker_bits));
        if (divisor > 1) --divisor;
        pc::countdown(chirp_pause);
    }
}
