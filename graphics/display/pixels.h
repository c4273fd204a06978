// pixels.h - the pixel layer: the only code that touches the screen buffer.
//
// Each build of the library has one pixel layer for its display surface
// (display/cga or display/tandy); everything above it draws through these.
//
//   plot(row, column, colour)   sets one pixel to a colour (public)
//   read_pixel(row, column)     the pixel's colour (public)
//   write_pixel(row, column)    sets a pixel to DrawState.current_colour
//   fetch_pixel(row, column)    the pixel's colour, for the fills
//   clip_plot(row, column)      write_pixel, only for points on the screen
//
// Coordinates are rows 0-199 and columns 0-319; only clip_plot tests them.
// Any other value still lands inside the emulated video window.
#pragma once

#include <cstdint>

void plot(std::int16_t row, std::int16_t column, std::int16_t colour);
std::uint16_t read_pixel(std::int16_t row, std::int16_t column);
