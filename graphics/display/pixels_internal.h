// pixels_internal.h - the pixel layer's internal half, through which the
// library's drawing routines reach the screen (see pixels.h).
//
// No colour argument: write_pixel draws in DrawState.current_colour, which
// the calling public operation has set.
#pragma once

#include <cstdint>

void write_pixel(std::int16_t row, std::int16_t column);
std::uint16_t fetch_pixel(std::int16_t row, std::int16_t column);
void clip_plot(std::int16_t row, std::int16_t column);  // write_pixel, only for points on the screen
