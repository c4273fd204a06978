// What the keyboard BIOS makes of a key stroke with the shift keys held.
#include <gtest/gtest.h>

#include <string>

#include "frontends/keys/key_names.h"
#include "tables/key_strokes.h"

namespace {

using pc::KeyShifts;
using pc::key_stroke_word;

// Checks the table that turns a scan code and the state of the shift keys into the word the
// keyboard BIOS stores, with the scan code or its extended replacement in the high byte and the
// character in the low byte. The first test lists expected words, including keys that store
// nothing. The second takes words from the key names used for scripted input and requires the same
// word from the scan code, so the two tables cannot drift apart.
constexpr KeyShifts plain{};
constexpr KeyShifts shift{.shift = true};
constexpr KeyShifts ctrl{.ctrl = true};
constexpr KeyShifts alt{.alt = true};
constexpr KeyShifts caps{.caps_lock = true};
constexpr KeyShifts caps_shift{.shift = true, .caps_lock = true};
constexpr KeyShifts num{.num_lock = true};
constexpr KeyShifts num_shift{.shift = true, .num_lock = true};

// One key press and the word expected for it. Zero can mark "nothing stored" because no row
// expects a real word of 0; even Ctrl 2, whose character is NUL, keeps its scan code and gives
// 0300h.
struct Stroke {
    const char* what;
    std::uint8_t scan;
    KeyShifts shifts;
    std::uint16_t word;  // 0: the BIOS stores nothing
};

TEST(KeyStrokes, BiosKeyWords) {
    // Ctrl keeps the low five bits of a letter: 'a' is 61h, so Ctrl a gives 01h. Shift undoes Caps
    // Lock on letters and Num Lock on the keypad. Function keys change their high byte instead: F1
    // is 3Bh, but 54h with Shift.
    const Stroke strokes[] = {
        {"a", 0x1E, plain, 0x1E61},
        {"Shift a", 0x1E, shift, 0x1E41},
        {"Caps Lock a", 0x1E, caps, 0x1E41},
        {"Caps Lock Shift a", 0x1E, caps_shift, 0x1E61},
        {"Ctrl a", 0x1E, ctrl, 0x1E01},
        {"Ctrl z", 0x2C, ctrl, 0x2C1A},
        {"Alt q", 0x10, alt, 0x1000},
        {"m", 0x32, plain, 0x326D},
        {"1", 0x02, plain, 0x0231},
        {"Shift 1", 0x02, shift, 0x0221},
        {"Caps Lock 1 (digits ignore it)", 0x02, caps, 0x0231},
        {"Shift 2", 0x03, shift, 0x0340},
        {"Ctrl 2 (NUL)", 0x03, ctrl, 0x0300},
        {"Ctrl 1 (none)", 0x02, ctrl, 0},
        {"Alt 0", 0x0B, alt, 0x8100},
        {"Shift /", 0x35, shift, 0x353F},
        {"Enter", 0x1C, plain, 0x1C0D},
        {"Ctrl Enter", 0x1C, ctrl, 0x1C0A},
        {"Esc", 0x01, plain, 0x011B},
        {"Space", 0x39, plain, 0x3920},
        {"Alt Space", 0x39, alt, 0x3920},
        {"Shift Tab", 0x0F, shift, 0x0F00},
        {"Ctrl Backspace", 0x0E, ctrl, 0x0E7F},
        {"F1", 0x3B, plain, 0x3B00},
        {"Shift F1", 0x3B, shift, 0x5400},
        {"Ctrl F10", 0x44, ctrl, 0x6700},
        {"Alt F10", 0x44, alt, 0x7100},
        {"Up", 0x48, plain, 0x4800},
        {"Num Lock 8", 0x48, num, 0x4838},
        {"Shift 8 on the keypad", 0x48, shift, 0x4838},
        {"Num Lock Shift Up", 0x48, num_shift, 0x4800},
        {"Ctrl Left", 0x4B, ctrl, 0x7300},
        {"keypad 5 without Num Lock", 0x4C, plain, 0},
        {"Del", 0x53, plain, 0x5300},
        {"keypad + with Num Lock", 0x4E, num, 0x4E2B},
        {"Left Shift alone", 0x2A, plain, 0},
        {"Caps Lock alone", 0x3A, plain, 0},
        {"beyond the 83 keys", 0x57, plain, 0},
        {"scan code 0", 0x00, plain, 0},
    };
    for (const Stroke& stroke : strokes) {
        const std::optional<std::uint16_t> word = key_stroke_word(stroke.scan, stroke.shifts);
        if (stroke.word == 0) {
            EXPECT_FALSE(word) << stroke.what;
        } else {
            // An empty result becomes 0, which differs from the nonzero word expected here, so it
            // fails this row without stopping the others.
            EXPECT_EQ(word.value_or(0), stroke.word) << stroke.what;
        }
    }
}

// Every key the --keys option names is the word the same key gives when a
// person presses it, so scripted and real key presses are the same keys.
TEST(KeyStrokes, AgreeWithTheNamedKeys) {
    const char* names[] = {"enter", "esc", "space", "tab", "backspace", "up", "down", "left", "right",
                           "home", "end", "pgup", "pgdn", "ins", "del", "f1", "f5", "f10"};
    for (const char* name : names) {
        const std::uint16_t named = pc::key_by_name(name).value();
        // The scan code is taken from the named word itself: enter is 1C0Dh, so key 1Ch is pressed
        // and must give 1C0Dh again.
        EXPECT_EQ(key_stroke_word(static_cast<std::uint8_t>(named >> 8), plain).value_or(0), named) << name;
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string lower(1, c), upper(1, static_cast<char>(c - 'a' + 'A'));
        EXPECT_EQ(key_stroke_word(pc::scan_code_of(c), plain).value_or(0), pc::key_by_name(lower).value()) << c;
        // The scan code is looked up from the lower-case letter, as both cases are the same key;
        // only Shift makes the capital.
        EXPECT_EQ(key_stroke_word(pc::scan_code_of(c), shift).value_or(0), pc::key_by_name(upper).value()) << c;
    }
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_EQ(key_stroke_word(pc::scan_code_of(c), plain).value_or(0), pc::key_by_name(std::string(1, c)).value())
            << c;
    }
    // A character without a scan code gives 0, which the table above shows to store nothing.
    EXPECT_EQ(pc::scan_code_of('#'), 0);
}

}  // namespace
