// Tones, delays and notes: port accesses and busy waits, with the processor
// work between them charged to the clock so that they take the PC's time.
#include "graphics/sound/tones.h"
#include "graphics/sound/tones_internal.h"

#include "graphics/sound/note_table.h"
#include "pc/pc.h"

namespace {

// 1193182 / hz as the 8088's DIV gives it. Below 19 Hz the quotient does not
// fit 16 bits, and for 0 there is none: there the 8088 raises a divide error
// and DOS ends the program. Here such a frequency gets the slowest divisor
// that fits, 65535 (18.2 Hz), the nearest the timer comes to the request.
std::uint16_t divisor_of(std::uint16_t hz) {
    constexpr std::uint16_t lowest_hz = 19;  // 1193182 / 19 = 62799
    if (hz < lowest_hz) return 0xFFFF;
    return static_cast<std::uint16_t>(timer_clock_hz / hz);
}

// Counts of delay units count down before they are tested: 0 is 65536.
void wait_units(std::uint16_t units) {
    const std::uint32_t passes = units == 0 ? 65536u : units;
    pc::charge(pc::Work::delay_unit_outer, passes);
    pc::countdown(passes * delay_unit_iterations);
}

void write_divisor(std::uint16_t divisor) {
    pc::outp(timer2_port, static_cast<std::uint8_t>(divisor & 0xFF));
    pc::outp(timer2_port, static_cast<std::uint8_t>(divisor >> 8));
}

void set_speaker_bits(bool on) {
    const std::uint8_t now = pc::inp(speaker_port);
    pc::outp(speaker_port, static_cast<std::uint8_t>(on ? now | speaker_bits : now & ~speaker_bits));
}

}  // namespace

void set_tone_mode() {
    pc::charge(pc::Work::call_and_return);
    pc::outp(timer_control_port, tone_mode);
}

std::uint16_t hz_to_divisor(std::uint16_t hz) {
    pc::charge(pc::Work::call_and_return);
    pc::charge(pc::Work::divide_32_by_16);
    return divisor_of(hz);
}

void set_divisor(std::uint16_t divisor) {
    pc::charge(pc::Work::call_and_return);
    write_divisor(divisor);
}

void speaker_on() {
    pc::charge(pc::Work::call_and_return);
    set_speaker_bits(true);
}

void speaker_off() {
    pc::charge(pc::Work::call_and_return);
    set_speaker_bits(false);
}

void busy_wait(std::uint16_t units) {
    pc::charge(pc::Work::call_and_return);
    wait_units(units);
}

void delay(std::uint16_t units) {
    pc::charge(pc::Work::call_and_return);
    wait_units(units);
}

// One routine that does its own division and port accesses; it counts on
// channel 2 being in mode 3 with low-then-high loading already.
void tone(std::uint16_t hz, std::uint16_t units) {
    pc::charge(pc::Work::call_and_return);
    pc::charge(pc::Work::divide_32_by_16);
    write_divisor(divisor_of(hz));
    set_speaker_bits(true);
    wait_units(units);
    set_speaker_bits(false);
}

void play_tone(std::uint16_t hz, std::uint16_t units) {
    pc::charge(pc::Work::call_and_return);
    set_divisor(hz_to_divisor(hz));
    speaker_on();
    busy_wait(units);
    speaker_off();
}

// A note outside 1 to 12 has no entry in the table; rather than read past
// it, it is played as a rest: the speaker is switched off and the duration
// waited, so a tune keeps its time.
void play_note(std::int16_t note, std::int16_t octave, std::uint16_t units) {
    pc::charge(pc::Work::call_and_return);
    if (note < 1 || note > note_count) {
        speaker_off();
        busy_wait(units);
        return;
    }
    pc::charge(pc::Work::float_to_integer);
    const auto whole_hz = static_cast<std::uint16_t>(note_table[note - 1]);  // truncates toward zero
    std::uint16_t hz = whole_hz;
    if (octave >= 1 && octave <= 8) hz = static_cast<std::uint16_t>(whole_hz << (octave - 1));
    tone(hz, units);
}
