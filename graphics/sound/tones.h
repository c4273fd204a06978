// tones.h - tones, delays and notes on the PC speaker.
//
//   tone(440, 100);          // A for 100 delay units (about 93 ms), then silence
//   play_note(1, 4, 320);    // the same A from the note table
//   delay(1000);             // about 0.93 s; the speaker is left as it is
//
// A tone is a square wave from timer channel 2 (ports 42h, 43h) gated onto
// the speaker by bits 0 and 1 of port 61h. Every duration is counted in delay
// units: one pass of an outer loop around a bare countdown of 260 LOOP
// iterations, about 0.93 ms on a 4.77 MHz 8088. Counts are unsigned and
// counted down before they are tested, so 0 means 65536. The layer keeps no
// state: the sound's state is the timer's divisor and port 61h.
#pragma once

#include <cstdint>

void tone(std::uint16_t hz, std::uint16_t units);       // sound hz for units, then silence
void play_tone(std::uint16_t hz, std::uint16_t units);  // the same, from the port-level calls
void delay(std::uint16_t units);                        // busy-wait; the speaker is not touched
// Note 1 to 12 of note_table in octave 1 to 8 (any other octave plays as
// octave 1) for units; a note outside 1 to 12 is a rest (see tones.cpp).
void play_note(std::int16_t note, std::int16_t octave, std::uint16_t units);
