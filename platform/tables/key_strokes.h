// key_strokes.h - what the keyboard BIOS makes of a key stroke.
//
// The PC keyboard sends the scan code of the key pressed (the key's place on
// the 83-key keyboard); the BIOS turns it, with the shift keys held, into the
// key word interrupt 16h returns: scan code high, character code low, as the
// US tables of the PC BIOS do. A frontend that sees real keys names them by
// scan code and hands the shift state in.
//
//   key_stroke_word(0x1E, {})              -> 0x1E61  'a'
//   key_stroke_word(0x1E, {.shift = true}) -> 0x1E41  'A'
//   key_stroke_word(0x3B, {.alt = true})   -> 0x6800  Alt+F1
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

struct KeyShifts {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;  // letters only, as Shift
    bool num_lock = false;   // the keypad gives digits (Shift inverts it)
};

// The scan codes of a few keys frontends name directly.
namespace scan {
inline constexpr std::uint8_t escape = 0x01;
inline constexpr std::uint8_t backspace = 0x0E;
inline constexpr std::uint8_t tab = 0x0F;
inline constexpr std::uint8_t enter = 0x1C;
inline constexpr std::uint8_t space = 0x39;
inline constexpr std::uint8_t f1 = 0x3B;  // F1 to F10 follow in order
inline constexpr std::uint8_t keypad_7 = 0x47;  // Home
inline constexpr std::uint8_t keypad_8 = 0x48;  // Up
inline constexpr std::uint8_t keypad_9 = 0x49;  // PgUp
inline constexpr std::uint8_t keypad_minus = 0x4A;
inline constexpr std::uint8_t keypad_4 = 0x4B;  // Left
inline constexpr std::uint8_t keypad_5 = 0x4C;
inline constexpr std::uint8_t keypad_6 = 0x4D;  // Right
inline constexpr std::uint8_t keypad_plus = 0x4E;
inline constexpr std::uint8_t keypad_1 = 0x4F;  // End
inline constexpr std::uint8_t keypad_2 = 0x50;  // Down
inline constexpr std::uint8_t keypad_3 = 0x51;  // PgDn
inline constexpr std::uint8_t keypad_0 = 0x52;  // Ins
inline constexpr std::uint8_t keypad_point = 0x53;  // Del
inline constexpr std::uint8_t star = 0x37;  // * and PrtSc
}  // namespace scan

// The scan code of the key that types letter `c` (a-z, either case) or digit
// `c` (0-9) on the US keyboard, or 0.
std::uint8_t scan_code_of(char c);

// The key word of the key with `scan_code` pressed with `shifts`, or nothing
// where the BIOS puts nothing in the buffer (the shift keys themselves,
// combinations it has no code for, scan codes beyond the 83-key keyboard).
std::optional<std::uint16_t> key_stroke_word(std::uint8_t scan_code, KeyShifts shifts);

}  // namespace pc
