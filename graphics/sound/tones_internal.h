// tones_internal.h - the port level under tones.h and effects.h: timer
// channel 2 and the speaker gate, one port access each, and the busy wait.
#pragma once

#include <cstdint>

// The timer's input clock: a divisor d sounds timer_clock_hz / d Hz.
inline constexpr std::uint32_t timer_clock_hz = 1193182;

// The countdown iterations in one delay unit.
inline constexpr std::uint32_t delay_unit_iterations = 260;

// The ports and the values the sound layer writes.
inline constexpr std::uint16_t timer2_port = 0x42;         // channel 2's count
inline constexpr std::uint16_t timer_control_port = 0x43;
inline constexpr std::uint16_t speaker_port = 0x61;        // bit 0 gate of channel 2, bit 1 speaker
inline constexpr std::uint8_t tone_mode = 0xB6;            // channel 2, low then high byte, mode 3, binary
inline constexpr std::uint8_t speaker_bits = 0x03;

// Port level.
void set_tone_mode();                                // 43h <- B6h: channel 2, low then high byte, mode 3
std::uint16_t hz_to_divisor(std::uint16_t hz);       // 1193182 / hz; 65535 below 19 Hz (see tones.cpp)
void set_divisor(std::uint16_t divisor);             // 42h <- low byte, then high byte
void speaker_on();                                   // 61h |= 03h
void speaker_off();                                  // 61h &= FCh
void busy_wait(std::uint16_t units);                 // the wait of delay
