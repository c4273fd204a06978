// window_keys.h - real key presses in an SDL window as keyboard BIOS key words.
//
// The key is found from what the host's layout says it types (so a letter is
// the letter printed on the key) or, for keys without such a meaning, from
// its place on the keyboard; the shift and lock keys held with it decide the
// word as the PC BIOS does (key_strokes.h). The grey cursor keys of a modern
// keyboard give what the keypad's cursor keys give without Num Lock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace pc {

// The key word for a key-down event, or nothing for keys the PC has not got.
std::optional<std::uint16_t> bios_key_word(const SDL_Keysym& key);

}  // namespace pc
