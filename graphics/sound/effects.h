// effects.h - ready-made sound effects on the PC speaker.
//
//   sweep(100, 1000, 300);  // glide up 100 to 1000 Hz in 1 Hz steps
//   siren();                // five rising glides, 256 to 4096 Hz
//   noise_bursts();         // sixteen identical bursts of random pitches
//   chirp(200, 300);        // the timer's divisor counted down: a rising chirp, left sounding
//
// Built on the port-level operations of tones_internal.h. Their pace is the PC's: the
// loops of noise and siren do nothing but compute and write divisors, and the
// time that work takes (charged to the clock) sets how fast the pitch moves.
// Every effect but chirp ends with the speaker off. Counts and pauses are
// unsigned, 0 meaning 65536.
#pragma once

#include <cstdint>

// Every whole frequency from start to end, both included, each followed by a
// countdown of `pause` iterations. The ends are compared as signed numbers.
void sweep(std::uint16_t start_hz, std::uint16_t end_hz, std::uint16_t pause);

// sweep(256, 4096, 1), five times.
void siren();

// hi for an instant, then `count` pseudo-random frequencies from lo up to,
// not including, hi, with no pause between them. The generator starts from 0
// on every call, so every call with the same bounds sounds the same.
void noise(std::uint16_t lo_hz, std::uint16_t hi_hz, std::uint16_t count);

// Sixteen times noise(256, 4096, 256) and 50 delay units of silence.
void noise_bursts();

// The raw divisor counted down by one a step (the pitch rises), each step
// reprogramming channel 2 and followed by a countdown of 800 iterations;
// `steps` steps. The speaker is left sounding the last divisor.
void chirp(std::uint16_t start_divisor, std::uint16_t steps);
