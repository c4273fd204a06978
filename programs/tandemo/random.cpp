/*
 * Advances a state of its own, so calls here leave random_number's sequence untouched.
 */
#include "programs/tandemo/random.h"

namespace {
std::uint32_t random_state = 1;
}  // namespace

std::int16_t next_random() {
    random_state = random_state * 22695477u + 1u;
    return static_cast<std::int16_t>((random_state >> 16) & 0x7FFF);
}
