// random.h - the standard library's pseudo-random generator, as the stars use it.
//
// The state is a 32-bit number that starts at 1 with the program and is never
// reseeded; each call sets state = state x 22695477 + 1 (mod 2^32) and gives
// bits 16-30 of the new state, 0 to 32767.
#pragma once

#include <cstdint>

std::int16_t next_random();
