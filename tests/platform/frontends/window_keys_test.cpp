// Real key presses in the window as the keyboard BIOS's key words.
#include <gtest/gtest.h>

#include <vector>

#if __has_include(<SDL.h>)
#include "frontends/window/window_keys.h"

namespace {

// The tests build SDL key symbols by hand and compare what the translation gives back, so no
// window or event queue is opened. A key word carries the scan code in its high byte and the
// character in its low byte: 0x1E61 is scan code 1Eh with 'a' (61h). Flags and single presses go
// through free functions, so each table row stands alone. Alt codes build up over several strokes,
// so they go through a pc::WindowKeyboard object, which has to see the presses and releases in
// order.
struct Press {
    const char* what;
    SDL_Scancode place;
    SDL_Keycode key;
    Uint16 mod;
    // An int rather than a 16-bit word, so that -1 stays apart from 0x0000, which Ctrl Break
    // really gives.
    int word;  // -1: the PC gets nothing
};

TEST(WindowKeys, ModifiersBecomeTheShiftFlagsAt4017) {
    struct Case {
        Uint16 mod;
        std::uint8_t flags;
    };
    // Left and right Ctrl share one bit, while the two Shifts have one each. The combined row adds
    // up as 02h + 04h + 20h + 40h = 66h, and the GUI key has no bit at all.
    for (const Case c : {Case{KMOD_NONE, 0x00}, Case{KMOD_RSHIFT, 0x01}, Case{KMOD_LSHIFT, 0x02},
                         Case{KMOD_LCTRL, 0x04}, Case{KMOD_RCTRL, 0x04}, Case{KMOD_RALT, 0x08},
                         Case{KMOD_SCROLL, 0x10}, Case{KMOD_NUM, 0x20}, Case{KMOD_CAPS, 0x40},
                         Case{static_cast<Uint16>(KMOD_LSHIFT | KMOD_LCTRL | KMOD_NUM | KMOD_CAPS), 0x66},
                         Case{KMOD_GUI, 0x00}}) {
        EXPECT_EQ(pc::bios_shift_flags(c.mod), c.flags) << std::hex << c.mod;
    }
}

TEST(WindowKeys, KeyPressesBecomeBiosKeyWords) {
    // Place and key are given separately because they can disagree: with SDLK_z on the US y key
    // the word is that of z (2Ch), but 0x0430, a Cyrillic letter, has no such word, so the place F
    // decides and gives 0x2166. Ctrl leaves the low five bits of a letter: 'c' 63h becomes 03h.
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
        {"Ctrl m (Enter's code, the window keeps it no more)", SDL_SCANCODE_M, SDLK_m, KMOD_LCTRL, 0x320D},
        {"Ctrl Break (Pause)", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, 0x0000},
        {"Ctrl Break (Scroll Lock, as on the 83-key keyboard)", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_RCTRL,
         0x0000},
        {"Scroll Lock alone", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_NONE, -1},
        {"F11 (the window's)", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, -1},
        {"Shift F12 (the window's)", SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT, -1},
        {"a Shift key alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, -1},
        {"a media key", SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, KMOD_NONE, -1},
    };
    for (const Press& press : presses) {
        SDL_Keysym key{};
        key.scancode = press.place;
        key.sym = press.key;
        key.mod = press.mod;
        const std::optional<std::uint16_t> word = pc::bios_key_word(key);
        if (press.word < 0) {
            EXPECT_FALSE(word) << press.what;
        } else {
            // ASSERT, not EXPECT, because the next line dereferences the optional; an empty one
            // ends the test here and the later rows go unchecked.
            ASSERT_TRUE(word) << press.what;
            EXPECT_EQ(*word, press.word) << press.what;
        }
    }
}

// Alt held while digits are typed on the keypad types the character of that
// code when Alt is let go, as the BIOS does; Shift or Num Lock on the way
// change nothing, another key ends the code.
TEST(WindowKeys, AltWithKeypadDigitsTypesACharacterByItsCode) {
    struct Stroke {
        SDL_Scancode place;
        SDL_Keycode key;
        bool down;
    };
    constexpr Stroke alt_down{SDL_SCANCODE_LALT, SDLK_LALT, true}, alt_up{SDL_SCANCODE_LALT, SDLK_LALT, false};
    // SDL numbers the keypad digits 1 to 9 and then 0, so 0 needs its own case: KP_1 + 0 - 1 would
    // land on keypad Enter. For 6 the sum is KP_1 + 5, which is KP_6. Only presses are made, as
    // the code is gathered from those.
    auto digit = [](int d) {
        const SDL_Scancode place = d == 0 ? SDL_SCANCODE_KP_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + d - 1);
        const SDL_Keycode key = d == 0 ? SDLK_KP_0 : static_cast<SDL_Keycode>(SDLK_KP_1 + d - 1);
        return Stroke{place, key, true};
    };
    struct Case {
        const char* what;
        std::vector<Stroke> strokes;
        std::vector<std::uint16_t> words;  // all the words the strokes gave
    };
    // Each digit multiplies the code by ten and adds itself, modulo 256: 6 then 5 is 65 (41h), and
    // 321 - 256 is 65 again. 256 comes to 0 and gives no word. After Alt x has given its own word
    // 0x2D00, the 5 starts a new code, hence 0x0005.
    const Case cases[] = {
        {"Alt 6 5", {alt_down, digit(6), digit(5), alt_up}, {0x0041}},
        {"Alt 2 5 5", {alt_down, digit(2), digit(5), digit(5), alt_up}, {0x00FF}},
        {"Alt 3 2 1 counts modulo 256", {alt_down, digit(3), digit(2), digit(1), alt_up}, {0x0041}},
        {"Alt 2 5 6 is code 0: nothing", {alt_down, digit(2), digit(5), digit(6), alt_up}, {}},
        {"Alt alone", {alt_down, alt_up}, {}},
        {"Num Lock on the way", {alt_down, digit(6), {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, true}, digit(5),
                                 alt_up}, {0x0041}},
        {"Alt x on the way ends the code", {alt_down, digit(6), {SDL_SCANCODE_X, SDLK_x, true}, digit(5), alt_up},
         {0x2D00, 0x0005}},
        {"one code after another", {alt_down, digit(6), digit(5), alt_up, alt_down, digit(9), digit(7), alt_up},
         {0x0041, 0x0061}},
    };
    for (const Case& test : cases) {
        // A new keyboard for each case, so a half-typed code cannot leak into the next; within a
        // case it is kept, which "one code after another" relies on.
        pc::WindowKeyboard keyboard;
        std::vector<std::uint16_t> words;
        bool alt = false;
        for (const Stroke& stroke : test.strokes) {
            // Updated before the modifiers are filled in, so the press of Alt already carries
            // KMOD_LALT and its release carries none.
            if (stroke.key == SDLK_LALT) alt = stroke.down;
            SDL_Keysym key{};
            key.scancode = stroke.place;
            key.sym = stroke.key;
            key.mod = static_cast<Uint16>(alt ? KMOD_LALT : KMOD_NONE);
            const std::optional<std::uint16_t> word = stroke.down ? keyboard.key_down(key) : keyboard.key_up(key);
            if (word) words.push_back(*word);
        }
        // Comparing the whole list also catches a word too many, such as a digit giving its own
        // word while Alt is held.
        EXPECT_EQ(words, test.words) << test.what;
    }
}

}  // namespace
#endif
