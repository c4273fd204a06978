/*
 * Turns an SDL key press into an optional 16-bit key word. The modifier mask becomes a set of
 * shift flags, and the key's symbol is looked up as a letter or digit, then among the cursor keys,
 * then among the other typed keys; only when all three fail does its physical place decide. The
 * resulting scan code and the flags go to key_stroke_word, which forms the word. A scan code of 0
 * means not found throughout.
 */
#include "frontends/window_keys.h"

#include <iterator>

#include "frontends/key_strokes.h"

namespace pc {

namespace {

struct KeyScan {
    SDL_Keycode key;
    std::uint8_t scan;
};

// Keys with a scan code on the 83-key keyboard, by what they type or do.
constexpr KeyScan typed_keys[] = {
    {SDLK_ESCAPE, scan::escape}, {SDLK_MINUS, 0x0C},        {SDLK_EQUALS, 0x0D},
    {SDLK_BACKSPACE, scan::backspace}, {SDLK_TAB, scan::tab}, {SDLK_LEFTBRACKET, 0x1A},
    {SDLK_RIGHTBRACKET, 0x1B}, {SDLK_RETURN, scan::enter}, {SDLK_SEMICOLON, 0x27},
    {SDLK_QUOTE, 0x28},       {SDLK_BACKQUOTE, 0x29},       {SDLK_BACKSLASH, 0x2B},
    {SDLK_COMMA, 0x33},       {SDLK_PERIOD, 0x34},          {SDLK_SLASH, 0x35},
    {SDLK_SPACE, scan::space},
    {SDLK_F1, scan::f1},      {SDLK_F2, scan::f1 + 1},      {SDLK_F3, scan::f1 + 2},
    {SDLK_F4, scan::f1 + 3},  {SDLK_F5, scan::f1 + 4},      {SDLK_F6, scan::f1 + 5},
    {SDLK_F7, scan::f1 + 6},  {SDLK_F8, scan::f1 + 7},      {SDLK_F9, scan::f1 + 8},
    {SDLK_F10, scan::f1 + 9},
    // The keypad, which follows Num Lock.
    {SDLK_KP_7, scan::keypad_7}, {SDLK_KP_8, scan::keypad_8}, {SDLK_KP_9, scan::keypad_9},
    {SDLK_KP_MINUS, scan::keypad_minus}, {SDLK_KP_4, scan::keypad_4}, {SDLK_KP_5, scan::keypad_5},
    {SDLK_KP_6, scan::keypad_6}, {SDLK_KP_PLUS, scan::keypad_plus}, {SDLK_KP_1, scan::keypad_1},
    {SDLK_KP_2, scan::keypad_2}, {SDLK_KP_3, scan::keypad_3}, {SDLK_KP_0, scan::keypad_0},
    {SDLK_KP_PERIOD, scan::keypad_point}, {SDLK_KP_MULTIPLY, scan::star},
    {SDLK_KP_ENTER, scan::enter}, {SDLK_KP_DIVIDE, 0x35},
};

// The grey cursor keys: the keypad's keys as they are without Num Lock.
constexpr KeyScan cursor_keys[] = {
    {SDLK_HOME, scan::keypad_7},   {SDLK_UP, scan::keypad_8},     {SDLK_PAGEUP, scan::keypad_9},
    {SDLK_LEFT, scan::keypad_4},   {SDLK_RIGHT, scan::keypad_6},  {SDLK_END, scan::keypad_1},
    {SDLK_DOWN, scan::keypad_2},   {SDLK_PAGEDOWN, scan::keypad_3}, {SDLK_INSERT, scan::keypad_0},
    {SDLK_DELETE, scan::keypad_point},
};

// Linear search of the range up to but excluding `last`. Because 0 reports a miss, a table entry
// must not carry scan code 0.
std::uint8_t find(const KeyScan* first, const KeyScan* last, SDL_Keycode key) {
    for (const KeyScan* entry = first; entry != last; ++entry) {
        if (entry->key == key) return entry->scan;
    }
    return 0;
}

// A letter or digit by its place, for layouts whose keys type other scripts.
char letter_or_digit_at(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return static_cast<char>('a' + (place - SDL_SCANCODE_A));
    // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own test below.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return static_cast<char>('1' + (place - SDL_SCANCODE_1));
    if (place == SDL_SCANCODE_0) return '0';
    return 0;
}

}  // namespace

std::optional<std::uint16_t> bios_key_word(const SDL_Keysym& key) {
    KeyShifts shifts;
    shifts.shift = (key.mod & KMOD_SHIFT) != 0;
    shifts.ctrl = (key.mod & KMOD_CTRL) != 0;
    shifts.alt = (key.mod & KMOD_ALT) != 0;
    shifts.caps_lock = (key.mod & KMOD_CAPS) != 0;
    shifts.num_lock = (key.mod & KMOD_NUM) != 0;

    std::uint8_t scan_code = 0;
    // SDL's symbols for these keys are their ASCII codes, so the cast loses nothing; Shift shows
    // only in the modifiers, never as a capital here.
    if ((key.sym >= SDLK_a && key.sym <= SDLK_z) || (key.sym >= SDLK_0 && key.sym <= SDLK_9)) {
        scan_code = scan_code_of(static_cast<char>(key.sym));
    } else if ((scan_code = find(std::begin(cursor_keys), std::end(cursor_keys), key.sym)) != 0) {
        // Shift+Home thus gives the same word as Home, whatever Num Lock says; Ctrl and Alt still
        // count.
        shifts.shift = false;
        shifts.num_lock = false;
    } else if ((scan_code = find(std::begin(typed_keys), std::end(typed_keys), key.sym)) == 0) {
        // On a Russian layout the key at Q's place has a Cyrillic symbol, which no table holds;
        // its place gives 'q'.
        scan_code = scan_code_of(letter_or_digit_at(key.scancode));
    }
    if (scan_code == 0) return std::nullopt;
    return key_stroke_word(scan_code, shifts);
}

}  // namespace pc
