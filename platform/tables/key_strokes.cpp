#include "tables/key_strokes.h"

namespace pc {

namespace {

// What each key of the 83-key keyboard gives alone, with Shift, with Ctrl and
// with Alt (0: nothing). Alt outranks Ctrl, Ctrl outranks Shift. Letters and
// the keypad follow the lock keys and are worked out below instead.
struct KeyRow {
    std::uint16_t normal, shift, ctrl, alt;
};

constexpr KeyRow none{0, 0, 0, 0};
constexpr bool is_letter(std::uint8_t scan) {
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) || (scan >= 0x2C && scan <= 0x32);
}
constexpr bool is_keypad(std::uint8_t scan) { return scan >= scan::keypad_7 && scan <= scan::keypad_point; }

constexpr KeyRow key_rows[0x54] = {
    none,
    /* 01 Esc   */ {0x011B, 0x011B, 0x011B, 0},
    /* 02 1 !   */ {0x0231, 0x0221, 0, 0x7800},
    /* 03 2 @   */ {0x0332, 0x0340, 0x0300, 0x7900},
    /* 04 3 #   */ {0x0433, 0x0423, 0, 0x7A00},
    /* 05 4 $   */ {0x0534, 0x0524, 0, 0x7B00},
    /* 06 5 %   */ {0x0635, 0x0625, 0, 0x7C00},
    /* 07 6 ^   */ {0x0736, 0x075E, 0x071E, 0x7D00},
    /* 08 7 &   */ {0x0837, 0x0826, 0, 0x7E00},
    /* 09 8 *   */ {0x0938, 0x092A, 0, 0x7F00},
    /* 0A 9 (   */ {0x0A39, 0x0A28, 0, 0x8000},
    /* 0B 0 )   */ {0x0B30, 0x0B29, 0, 0x8100},
    /* 0C - _   */ {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    /* 0D = +   */ {0x0D3D, 0x0D2B, 0, 0x8300},
    /* 0E BkSp  */ {0x0E08, 0x0E08, 0x0E7F, 0},
    /* 0F Tab   */ {0x0F09, 0x0F00, 0, 0},
    none, none, none, none, none, none, none, none, none, none,  // 10-19 Q to P
    /* 1A [ {   */ {0x1A5B, 0x1A7B, 0x1A1B, 0},
    /* 1B ] }   */ {0x1B5D, 0x1B7D, 0x1B1D, 0},
    /* 1C Enter */ {0x1C0D, 0x1C0D, 0x1C0A, 0},
    /* 1D Ctrl  */ none,
    none, none, none, none, none, none, none, none, none,  // 1E-26 A to L
    /* 27 ; :   */ {0x273B, 0x273A, 0, 0},
    /* 28 ' "   */ {0x2827, 0x2822, 0, 0},
    /* 29 ` ~   */ {0x2960, 0x297E, 0, 0},
    /* 2A Shift */ none,
    /* 2B \ |   */ {0x2B5C, 0x2B7C, 0x2B1C, 0},
    none, none, none, none, none, none, none,  // 2C-32 Z to M
    /* 33 , <   */ {0x332C, 0x333C, 0, 0},
    /* 34 . >   */ {0x342E, 0x343E, 0, 0},
    /* 35 / ?   */ {0x352F, 0x353F, 0, 0},
    /* 36 Shift */ none,
    /* 37 * PrtSc: Shift prints the screen, Ctrl echoes to the printer */ {0x372A, 0, 0x7200, 0},
    /* 38 Alt   */ none,
    /* 39 Space */ {0x3920, 0x3920, 0x3920, 0x3920},
    /* 3A Caps  */ none,
    /* 3B-44 F1 to F10 */
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100},
    /* 45 NumLock, 46 ScrollLock */ none, none,
    // 47-53 the keypad: cursor keys, or digits with Num Lock; Ctrl on the cursor keys.
    /* 47 7 Home */ {0x4700, 0x4737, 0x7700, 0},
    /* 48 8 Up   */ {0x4800, 0x4838, 0, 0},
    /* 49 9 PgUp */ {0x4900, 0x4939, 0x8400, 0},
    /* 4A -      */ {0x4A2D, 0x4A2D, 0, 0},
    /* 4B 4 Left */ {0x4B00, 0x4B34, 0x7300, 0},
    /* 4C 5      */ {0, 0x4C35, 0, 0},
    /* 4D 6 Right*/ {0x4D00, 0x4D36, 0x7400, 0},
    /* 4E +      */ {0x4E2B, 0x4E2B, 0, 0},
    /* 4F 1 End  */ {0x4F00, 0x4F31, 0x7500, 0},
    /* 50 2 Down */ {0x5000, 0x5032, 0, 0},
    /* 51 3 PgDn */ {0x5100, 0x5133, 0x7600, 0},
    /* 52 0 Ins  */ {0x5200, 0x5230, 0, 0},
    /* 53 . Del  */ {0x5300, 0x532E, 0, 0},
};

// The letters in scan-code order, three keyboard rows.
constexpr char letters_by_scan[] = "qwertyuiop....asdfghjkl.....zxcvbnm";

constexpr std::uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

std::uint8_t scan_code_of(char c) {
    if (c >= 'a' && c <= 'z') return letter_scan[c - 'a'];
    if (c >= 'A' && c <= 'Z') return letter_scan[c - 'A'];
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(0x02 + (c - '1'));
    if (c == '0') return 0x0B;
    return 0;
}

std::optional<std::uint16_t> key_stroke_word(std::uint8_t scan_code, KeyShifts shifts) {
    if (scan_code >= sizeof key_rows / sizeof key_rows[0]) return std::nullopt;
    const std::uint16_t high = static_cast<std::uint16_t>(scan_code << 8);
    if (is_letter(scan_code)) {
        const char letter = letters_by_scan[scan_code - 0x10];
        if (shifts.alt) return high;
        if (shifts.ctrl) return static_cast<std::uint16_t>(high | (letter - 'a' + 1));
        const bool upper = shifts.shift != shifts.caps_lock;
        return static_cast<std::uint16_t>(high | (upper ? letter - 'a' + 'A' : letter));
    }
    const KeyRow& row = key_rows[scan_code];
    std::uint16_t word = row.normal;
    if (shifts.alt) {
        word = row.alt;
    } else if (shifts.ctrl) {
        word = row.ctrl;
    } else if (is_keypad(scan_code)) {
        word = shifts.shift != shifts.num_lock ? row.shift : row.normal;
    } else if (shifts.shift) {
        word = row.shift;
    }
    if (word == 0) return std::nullopt;
    return word;
}

}  // namespace pc
