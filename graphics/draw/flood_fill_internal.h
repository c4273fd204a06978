// flood_fill_internal.h - the stroke characters' fill, flood_fill's way with
// its colours taken from DrawState: the border from current_colour, the fill
// from fill_colour.
#pragma once

#include <cstdint>

void stroke_fill(std::int16_t row, std::int16_t column);
