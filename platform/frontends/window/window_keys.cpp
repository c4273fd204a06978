/*
 * Turns SDL's key events and modifier bits into the BIOS's key words and shift flags.
 * bios_key_word describes a key by name, typed character, place and held shifts, and leaves the
 * choice of word to the HostKey overload. WindowKeyboard adds the one state kept between events,
 * the Alt code being typed, so it needs both presses and releases, in the order they happen.
 */
#include "frontends/window/window_keys.h"

#include "frontends/keys/host_keys.h"

namespace pc {

std::uint8_t bios_shift_flags(Uint16 mod) {
    HeldShifts held;
    held.right_shift = (mod & KMOD_RSHIFT) != 0;
    held.left_shift = (mod & KMOD_LSHIFT) != 0;
    // KMOD_CTRL and KMOD_ALT cover the left and right keys, so either one sets the flag; only the
    // shifts are told apart.
    held.ctrl = (mod & KMOD_CTRL) != 0;
    held.alt = (mod & KMOD_ALT) != 0;
    held.scroll_lock = (mod & KMOD_SCROLL) != 0;
    held.num_lock = (mod & KMOD_NUM) != 0;
    held.caps_lock = (mod & KMOD_CAPS) != 0;
    return bios_shift_flags(held);
}

namespace {

struct SdlNamed {
    SDL_Keycode key;
    NamedKey named;
};

constexpr SdlNamed named_keys[] = {
    {SDLK_ESCAPE, NamedKey::escape}, {SDLK_BACKSPACE, NamedKey::backspace}, {SDLK_TAB, NamedKey::tab},
    {SDLK_RETURN, NamedKey::enter},  {SDLK_SPACE, NamedKey::space},
    {SDLK_F1, NamedKey::f1}, {SDLK_F2, NamedKey::f2}, {SDLK_F3, NamedKey::f3}, {SDLK_F4, NamedKey::f4},
    {SDLK_F5, NamedKey::f5}, {SDLK_F6, NamedKey::f6}, {SDLK_F7, NamedKey::f7}, {SDLK_F8, NamedKey::f8},
    {SDLK_F9, NamedKey::f9}, {SDLK_F10, NamedKey::f10},
    {SDLK_KP_0, NamedKey::keypad_0}, {SDLK_KP_1, NamedKey::keypad_1}, {SDLK_KP_2, NamedKey::keypad_2},
    {SDLK_KP_3, NamedKey::keypad_3}, {SDLK_KP_4, NamedKey::keypad_4}, {SDLK_KP_5, NamedKey::keypad_5},
    {SDLK_KP_6, NamedKey::keypad_6}, {SDLK_KP_7, NamedKey::keypad_7}, {SDLK_KP_8, NamedKey::keypad_8},
    {SDLK_KP_9, NamedKey::keypad_9}, {SDLK_KP_PERIOD, NamedKey::keypad_point},
    {SDLK_KP_PLUS, NamedKey::keypad_plus}, {SDLK_KP_MINUS, NamedKey::keypad_minus},
    {SDLK_KP_MULTIPLY, NamedKey::keypad_multiply}, {SDLK_KP_DIVIDE, NamedKey::keypad_divide},
    {SDLK_KP_ENTER, NamedKey::keypad_enter},
    {SDLK_HOME, NamedKey::home}, {SDLK_END, NamedKey::end}, {SDLK_PAGEUP, NamedKey::page_up},
    {SDLK_PAGEDOWN, NamedKey::page_down}, {SDLK_UP, NamedKey::up}, {SDLK_DOWN, NamedKey::down},
    {SDLK_LEFT, NamedKey::left}, {SDLK_RIGHT, NamedKey::right}, {SDLK_INSERT, NamedKey::insert},
    {SDLK_DELETE, NamedKey::delete_key}, {SDLK_SCROLLLOCK, NamedKey::scroll_lock}, {SDLK_PAUSE, NamedKey::pause},
};

// A key not in the table gives none, which lets bios_key_word try its typed character instead.
NamedKey named_key(SDL_Keycode key) {
    for (const SdlNamed& entry : named_keys) {
        if (entry.key == key) return entry.named;
    }
    return NamedKey::none;
}

// A letter or digit by its place, for layouts whose keys type other scripts.
char letter_or_digit_at(SDL_Scancode place) {
    // SDL numbers the letters in a row, so the place two after A gives 'c'. Zero follows 9 there,
    // not 1, and needs its own case.
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return static_cast<char>('a' + (place - SDL_SCANCODE_A));
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return static_cast<char>('1' + (place - SDL_SCANCODE_1));
    if (place == SDL_SCANCODE_0) return '0';
    return 0;
}

// A digit key of the keypad by its place, whatever Num Lock makes it type.
NamedKey keypad_digit_at(SDL_Scancode place) {
    // The keypad's 0 also comes after its 9. The sum relies on NamedKey listing keypad_1 to
    // keypad_9 in a row: place KP_7 is keypad_1 plus 6.
    if (place == SDL_SCANCODE_KP_0) return NamedKey::keypad_0;
    if (place >= SDL_SCANCODE_KP_1 && place <= SDL_SCANCODE_KP_9) {
        return static_cast<NamedKey>(static_cast<int>(NamedKey::keypad_1) + (place - SDL_SCANCODE_KP_1));
    }
    return NamedKey::none;
}

bool is_alt(SDL_Keycode key) { return key == SDLK_LALT || key == SDLK_RALT; }

}  // namespace

std::optional<std::uint16_t> WindowKeyboard::key_down(const SDL_Keysym& key) {
    // Worked out before the Alt test, since a key with neither a word nor a keypad digit must not
    // reach alt_code_.
    const std::optional<std::uint16_t> word = bios_key_word(key);
    // The shift and lock keys leave a code being typed as it is; any other
    // key ends it.
    if ((key.mod & KMOD_ALT) != 0 && (word || keypad_digit_at(key.scancode) != NamedKey::none) &&
        alt_code_.pressed(keypad_digit_at(key.scancode))) {
        // The key went into the code, so its own word is withheld; key_up gives the character when
        // Alt is released.
        return std::nullopt;
    }
    return word;
}

std::optional<std::uint16_t> WindowKeyboard::key_up(const SDL_Keysym& key) {
    if (is_alt(key.sym)) return alt_code_.alt_released();
    return std::nullopt;
}

std::optional<std::uint16_t> bios_key_word(const SDL_Keysym& key) {
    HostKey host;
    // The name comes first: Space, Enter and the keypad's keys are in the table, so they never set
    // a typed character.
    host.named = named_key(key.sym);
    // SDL names a key that types a printable character by that character, unshifted.
    if (host.named == NamedKey::none && key.sym > ' ' && key.sym < 0x7F) host.typed = static_cast<char>(key.sym);
    // Filled in even when a name or character was found; 0 means neither a letter nor a digit key.
    host.place = letter_or_digit_at(key.scancode);
    host.shifts.shift = (key.mod & KMOD_SHIFT) != 0;
    host.shifts.ctrl = (key.mod & KMOD_CTRL) != 0;
    host.shifts.alt = (key.mod & KMOD_ALT) != 0;
    host.shifts.caps_lock = (key.mod & KMOD_CAPS) != 0;
    host.shifts.num_lock = (key.mod & KMOD_NUM) != 0;
    return bios_key_word(host);
}

}  // namespace pc
