// effects_internal.h - the sound effects' state and the pseudo-random
// generator under noise (see effects.h).
#pragma once

#include <cstdint>

// The effects' state: three words, zero when the program starts.
extern std::uint16_t sound_from;  // noise's low bound; sweep's start
extern std::uint16_t sound_to;    // noise's high bound; sweep's end
extern std::uint16_t noise_seed;  // the pseudo-random generator's state

// The next pseudo-random word (also left in noise_seed).
std::uint16_t noise_next();

// sound_from + (sound_to - sound_from) * r / 65536, in 16-bit arithmetic.
std::uint16_t scale_random(std::uint16_t r);
