/*
 * Steps one shared 32-bit state and returns 15 of its bits; the first call gives 346.
 */
#include "programs/common/random.h"

namespace {
std::uint32_t random_state = 1;
}  // namespace

std::int16_t random_number() {
    random_state = random_state * 22695477u + 1u;
    return static_cast<std::int16_t>((random_state >> 16) & 0x7FFFu);
}
