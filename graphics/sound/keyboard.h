// keyboard.h - reading one key through the keyboard BIOS.
#pragma once

#include <cstdint>

// Waits for a key (interrupt 16h, function 00h) and returns the BIOS's word:
// scan code in the high byte, character code in the low byte.
std::uint16_t get_key();
