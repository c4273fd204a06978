// palette.h - the CGA palette command (this build only).
//
// set_palette(colour set, mode, background): sets the mode (clearing the
// screen), then for sets 0-3 writes background + 16 x set to the
// colour-select register, port 3D9h, as one word output.
#pragma once

#include <cstdint>

void set_palette(std::int16_t colour_set, std::int16_t mode, std::int16_t background);
