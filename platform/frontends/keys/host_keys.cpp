/*
 * Turns a key press into a BIOS key word in two stages: a scan code is looked up in the tables or
 * through scan_code_of(), then key_stroke_word() combines it with the shift state. Scan code 0
 * means not found throughout, which lets the lookups be chained until one succeeds. Apart from
 * that, AltKeypadCode gathers decimal digits over several key presses and hands out the character
 * code when Alt is let go.
 */
#include "frontends/keys/host_keys.h"

#include <iterator>

namespace pc {

namespace {

template <typename Key>
struct KeyScan {
    Key key;
    std::uint8_t scan;
};

// Returns 0 for no match, so a table must not hold 0 as a scan code.
template <typename Key, std::size_t N>
std::uint8_t find(const KeyScan<Key> (&table)[N], Key key) {
    for (const KeyScan<Key>& entry : table) {
        if (entry.key == key) return entry.scan;
    }
    return 0;
}

// Named keys with a scan code on the 83-key keyboard.
constexpr KeyScan<NamedKey> named_keys[] = {
    {NamedKey::escape, scan::escape}, {NamedKey::backspace, scan::backspace}, {NamedKey::tab, scan::tab},
    {NamedKey::enter, scan::enter},   {NamedKey::space, scan::space},
    {NamedKey::f1, scan::f1},         {NamedKey::f2, scan::f1 + 1},  {NamedKey::f3, scan::f1 + 2},
    {NamedKey::f4, scan::f1 + 3},     {NamedKey::f5, scan::f1 + 4},  {NamedKey::f6, scan::f1 + 5},
    {NamedKey::f7, scan::f1 + 6},     {NamedKey::f8, scan::f1 + 7},  {NamedKey::f9, scan::f1 + 8},
    {NamedKey::f10, scan::f1 + 9},
    {NamedKey::keypad_7, scan::keypad_7}, {NamedKey::keypad_8, scan::keypad_8}, {NamedKey::keypad_9, scan::keypad_9},
    {NamedKey::keypad_minus, scan::keypad_minus}, {NamedKey::keypad_4, scan::keypad_4},
    {NamedKey::keypad_5, scan::keypad_5}, {NamedKey::keypad_6, scan::keypad_6},
    {NamedKey::keypad_plus, scan::keypad_plus}, {NamedKey::keypad_1, scan::keypad_1},
    {NamedKey::keypad_2, scan::keypad_2}, {NamedKey::keypad_3, scan::keypad_3}, {NamedKey::keypad_0, scan::keypad_0},
    {NamedKey::keypad_point, scan::keypad_point}, {NamedKey::keypad_multiply, scan::star},
    {NamedKey::keypad_enter, scan::enter}, {NamedKey::keypad_divide, 0x35},
};

// The grey cursor keys: the keypad's keys as they are without Num Lock.
constexpr KeyScan<NamedKey> cursor_keys[] = {
    {NamedKey::home, scan::keypad_7}, {NamedKey::up, scan::keypad_8},    {NamedKey::page_up, scan::keypad_9},
    {NamedKey::left, scan::keypad_4}, {NamedKey::right, scan::keypad_6}, {NamedKey::end, scan::keypad_1},
    {NamedKey::down, scan::keypad_2}, {NamedKey::page_down, scan::keypad_3}, {NamedKey::insert, scan::keypad_0},
    {NamedKey::delete_key, scan::keypad_point},
};

// Keys that type a mark, by the mark they type without Shift.
constexpr KeyScan<char> mark_keys[] = {
    {'-', 0x0C}, {'=', 0x0D}, {'[', 0x1A}, {']', 0x1B}, {';', 0x27}, {'\'', 0x28},
    {'`', 0x29}, {'\\', 0x2B}, {',', 0x33}, {'.', 0x34}, {'/', 0x35}, {' ', scan::space},
};

bool letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

std::optional<std::uint16_t> bios_key_word(HostKey key) {
    if (key.named == NamedKey::scroll_lock || key.named == NamedKey::pause) {
        if (key.shifts.ctrl) return std::uint16_t{0x0000};
        return std::nullopt;
    }
    std::uint8_t scan_code = 0;
    // A typed letter or digit decides before the key's name does; the place comes last, for a key
    // that neither its name nor its typed character identifies.
    if (letter_or_digit(key.typed)) {
        scan_code = scan_code_of(key.typed);
    } else if ((scan_code = find(cursor_keys, key.named)) != 0) {
        // Home and keypad 7 share a scan code, so only the shift state can tell them apart.
        // Clearing both flags keeps Home a cursor key even with Num Lock on.
        key.shifts.shift = false;
        key.shifts.num_lock = false;
    } else if ((scan_code = find(named_keys, key.named)) == 0 && (scan_code = find(mark_keys, key.typed)) == 0) {
        scan_code = letter_or_digit(key.place) ? scan_code_of(key.place) : 0;
    }
    if (scan_code == 0) return std::nullopt;
    return key_stroke_word(scan_code, key.shifts);
}

bool AltKeypadCode::pressed(NamedKey key) {
    // The range test and the subtraction rely on keypad_0 to keypad_9 standing together in rising
    // order in the enum.
    if (key >= NamedKey::keypad_0 && key <= NamedKey::keypad_9) {
        const int digit = static_cast<int>(key) - static_cast<int>(NamedKey::keypad_0);
        // Reduced at each digit: 3, 2, 1 runs 3, 32, 321 & 0xFF = 65, the code of 'A'.
        code_ = static_cast<std::uint8_t>((code_ * 10 + digit) & 0xFF);
        return true;
    }
    code_ = 0;
    return false;
}

std::optional<std::uint16_t> AltKeypadCode::alt_released() {
    const std::uint8_t code = code_;
    // Cleared as it is taken, so the next Alt starts without old digits.
    code_ = 0;
    if (code == 0) return std::nullopt;
    return std::uint16_t{code};
}

}  // namespace pc
