// window_keys.h - real key presses in an SDL window as keyboard BIOS key words.
//
// The key is described as host_keys.h has it - what it types in the host's
// layout (so a letter is the letter printed on the key), its name, or its
// place on the keyboard - and the shift and lock keys held with it decide the
// word as the PC BIOS does (key_strokes.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace pc {

// The key word for a key-down event, or nothing for keys the PC has not got.
std::optional<std::uint16_t> bios_key_word(const SDL_Keysym& key);

}  // namespace pc
