// Real key presses in the window as the keyboard BIOS's key words.
#include <gtest/gtest.h>

#if __has_include(<SDL.h>)
#include "frontends/window/window_keys.h"

namespace {

struct Press {
    const char* what;
    SDL_Scancode place;
    SDL_Keycode key;
    Uint16 mod;
    std::uint16_t word;  // 0: the PC gets nothing
};

TEST(WindowKeys, KeyPressesBecomeBiosKeyWords) {
    const Press presses[] = {
        {"a", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0x1E61},
        {"Shift a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 0x1E41},
        {"Caps Lock a", SDL_SCANCODE_A, SDLK_a, KMOD_CAPS, 0x1E41},
        {"Ctrl c", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, 0x2E03},
        {"Alt x", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, 0x2D00},
        {"z where the layout puts it (the key of US y)", SDL_SCANCODE_Y, SDLK_z, KMOD_NONE, 0x2C7A},
        {"a letter of another script, by its place", SDL_SCANCODE_F, 0x0430, KMOD_NONE, 0x2166},
        {"7", SDL_SCANCODE_7, SDLK_7, KMOD_NONE, 0x0837},
        {"Shift 7", SDL_SCANCODE_7, SDLK_7, KMOD_LSHIFT, 0x0826},
        {"Shift =", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT, 0x0D2B},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 0x1C0D},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 0x1C0D},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 0x011B},
        {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 0x3920},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 0x0E08},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 0x3B00},
        {"Alt F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, 0x7100},
        {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 0x4800},
        {"Shift Up (a grey key ignores Shift)", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, 0x4800},
        {"Up with Num Lock on", SDL_SCANCODE_UP, SDLK_UP, KMOD_NUM, 0x4800},
        {"Ctrl Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL, 0x7400},
        {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, 0x5100},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 0x5300},
        {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, 0x4800},
        {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 0x4838},
        {"keypad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, 0x372A},
        {"F11 (the window's)", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, 0},
        {"a Shift key alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0},
        {"a media key", SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, KMOD_NONE, 0},
    };
    for (const Press& press : presses) {
        SDL_Keysym key{};
        key.scancode = press.place;
        key.sym = press.key;
        key.mod = press.mod;
        const std::optional<std::uint16_t> word = pc::bios_key_word(key);
        if (press.word == 0) {
            EXPECT_FALSE(word) << press.what;
        } else {
            EXPECT_EQ(word.value_or(0), press.word) << press.what;
        }
    }
}

}  // namespace
#endif
