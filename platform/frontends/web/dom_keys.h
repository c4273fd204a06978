// dom_keys.h - key presses in a web page as keyboard BIOS key words.
//
// A page hands over its keydown event's `key` (what the key types in the
// host's layout, or its name) and `code` (its place, named after the US
// keyboard), with the modifier and lock states; the key is then found as the
// window finds it (host_keys.h). The browser gives a key shifted ("!"), so a
// shifted mark or digit is taken from the key's place instead.
//
//   bios_key_word(DomKeyEvent{"a", "KeyA"});            // 0x1E61
//   bios_key_word(DomKeyEvent{"ArrowUp", "ArrowUp"});   // 0x4800
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

struct DomKeyEvent {
    std::string_view key;   // KeyboardEvent.key: "a", "A", "!", "Enter", "ArrowUp"
    std::string_view code;  // KeyboardEvent.code: "KeyA", "Digit1", "Enter", "Numpad8"
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;  // getModifierState("CapsLock")
    bool num_lock = false;   // getModifierState("NumLock")
};

// The key word, or nothing for keys the PC has not got.
std::optional<std::uint16_t> bios_key_word(const DomKeyEvent& event);

}  // namespace pc
