// flood_fill.h - painting a bounded area from a seed, span by span.
//
// flood_fill(row, column, fill, border): every pixel reachable from the seed
// through horizontal and vertical neighbours that is neither the fill nor the
// border colour becomes the fill colour. No recursion: pending runs wait on a
// fixed stack of 512 entries.
#pragma once

#include <cstdint>

void flood_fill(std::int16_t row, std::int16_t column, std::int16_t fill_colour, std::int16_t border_colour);
