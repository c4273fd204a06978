// window_keys.h - real key presses in an SDL window as keyboard BIOS key words.
//
// The key is described as host_keys.h has it - what it types in the host's
// layout (so a letter is the letter printed on the key), its name, or its
// place on the keyboard - and the shift and lock keys held with it decide the
// word as the PC BIOS does (key_strokes.h); Ctrl+Break (Ctrl with Scroll Lock
// or Pause) gives 0000h, and Alt with keypad digits the character of that code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "frontends/keys/host_keys.h"
#include "frontends/keys/shift_flags.h"

namespace pc {

// The shift flags the BIOS keeps at 40:17 for SDL's modifier state (shift_flags.h).
std::uint8_t bios_shift_flags(Uint16 mod);

// The key word for a key-down event, or nothing for keys the PC has not got.
std::optional<std::uint16_t> bios_key_word(const SDL_Keysym& key);

// The keyboard as the BIOS follows it from press to release: also the
// characters typed by their codes with Alt and the keypad's digits.
class WindowKeyboard {
public:
    // The word a key going down gives, or nothing.
    std::optional<std::uint16_t> key_down(const SDL_Keysym& key);
    // The word a key coming up gives (Alt after a code typed), or nothing.
    std::optional<std::uint16_t> key_up(const SDL_Keysym& key);

private:
    AltKeypadCode alt_code_;
};

}  // namespace pc
