// random.h - the pseudo-random numbers of the night sky's stars.
//
// The standard library's generator: a 32-bit state that is 1 when the
// program starts and is never reseeded. Each call sets
// state := state x 22695477 + 1 (mod 2^32) and returns bits 16-30 of the new
// state, 0 to 32767. The sequence runs on across every picture that uses it.
#pragma once

#include <cstdint>

std::int16_t random_number();
