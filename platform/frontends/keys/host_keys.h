// host_keys.h - a key pressed on a modern keyboard, as the keyboard BIOS's key word.
//
// Every frontend that sees real keys describes the key the same way: what it
// types in the host's layout (so a letter is the letter printed on the key),
// its name when it types nothing, and its place for layouts of other
// scripts. bios_key_word() finds the PC's scan code from that and turns it,
// with the shift and lock keys, into the word interrupt 16h returns
// (key_strokes.h). The grey cursor keys give what the keypad's cursor keys
// give without Num Lock; Ctrl+Break gives 0000h. Alt with digits typed on the
// keypad types the character of that code (AltKeypadCode below).
//
//   HostKey key;
//   key.typed = 'a';
//   key.shifts.shift = true;
//   bios_key_word(key);   // 0x1E41 'A'
#pragma once

#include <cstdint>
#include <optional>

#include "tables/key_strokes.h"

namespace pc {

// Keys named by what they do rather than by what they type.
enum class NamedKey : std::uint8_t {
    none,
    escape, backspace, tab, enter, space,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
    // The keypad, which follows Num Lock.
    keypad_0, keypad_1, keypad_2, keypad_3, keypad_4, keypad_5, keypad_6, keypad_7, keypad_8, keypad_9,
    keypad_point, keypad_plus, keypad_minus, keypad_multiply, keypad_divide, keypad_enter,
    // The grey keys between the main keys and the keypad.
    home, end, page_up, page_down, up, down, left, right, insert, delete_key,
    // Break: Scroll Lock on the 83-key keyboard, Pause on later ones; with
    // Ctrl the BIOS puts 0000h in the buffer.
    scroll_lock, pause,
};

struct HostKey {
    NamedKey named = NamedKey::none;
    char typed = 0;  // what the key types without Shift (printable ASCII, letters lower case), or 0
    char place = 0;  // the letter or digit at the key's place on a US keyboard, or 0
    KeyShifts shifts;
};

// The key word, or nothing for keys the PC has not got.
std::optional<std::uint16_t> bios_key_word(HostKey key);

// A character typed by its code: digits on the keypad while Alt is held,
// the character (scan code 0) when Alt is let go, as the BIOS does: Alt, 6,
// 5 gives 0041h. The code counts modulo 256; code 0, or another key pressed
// on the way, gives nothing.
class AltKeypadCode {
public:
    // A key pressed while Alt is held; true when it was a keypad digit, which
    // then gives no word of its own.
    bool pressed(NamedKey key);
    // Alt let go: the word the digits typed, if any.
    std::optional<std::uint16_t> alt_released();

private:
    std::uint8_t code_ = 0;
};

}  // namespace pc
