// Key presses in the web page as the keyboard BIOS's key words: the same
// words the window gives for the same keys.
#include <gtest/gtest.h>

#include "frontends/web/dom_keys.h"

namespace {

struct Press {
    const char* what;
    pc::DomKeyEvent event;
    // An int rather than a 16-bit word, because all of 0x0000 to 0xFFFF may be a real key word.
    // Ctrl Break gives 0x0000, so "nothing" needs a value outside that range.
    int word;  // -1: the PC gets nothing
};

// Works on its own copy and sets all three modifiers, so an argument left out clears that key. The
// lock flags pass through as they came, which is why the events with Caps Lock or Num Lock are
// built by hand in the test.
pc::DomKeyEvent with(pc::DomKeyEvent event, bool shift, bool ctrl = false, bool alt = false) {
    event.shift = shift;
    event.ctrl = ctrl;
    event.alt = alt;
    return event;
}

// In these words the high byte is the key's place and the low byte its character: 0x1E61 is key
// 0x1E with 'a' (0x61), and Shift changes only the low byte, to 0x41. Ctrl c keeps key 0x2E but
// carries 0x03, and Alt x has a zero low byte.
TEST(DomKeys, KeyEventsBecomeBiosKeyWords) {
    pc::DomKeyEvent caps_a{"A", "KeyA"};
    caps_a.caps_lock = true;
    pc::DomKeyEvent numpad_8{"8", "Numpad8"};
    numpad_8.num_lock = true;
    pc::DomKeyEvent up_with_num_lock{"ArrowUp", "ArrowUp"};
    up_with_num_lock.num_lock = true;
    const Press presses[] = {
        {"a", {"a", "KeyA"}, 0x1E61},
        {"Shift a", with({"A", "KeyA"}, true), 0x1E41},
        {"Caps Lock a", caps_a, 0x1E41},
        {"Ctrl c", with({"c", "KeyC"}, false, true), 0x2E03},
        {"Alt x", with({"x", "KeyX"}, false, false, true), 0x2D00},
        {"z where the layout puts it (the key of US y)", {"z", "KeyY"}, 0x2C7A},
        {"a letter of another script, by its place", {"\xD0\xB0", "KeyF"}, 0x2166},
        {"7", {"7", "Digit7"}, 0x0837},
        {"Shift 7 (the page sees '&')", with({"&", "Digit7"}, true), 0x0826},
        {"Shift = (the page sees '+')", with({"+", "Equal"}, true), 0x0D2B},
        {"- ", {"-", "Minus"}, 0x0C2D},
        {"Enter", {"Enter", "Enter"}, 0x1C0D},
        {"keypad Enter", {"Enter", "NumpadEnter"}, 0x1C0D},
        {"Esc", {"Escape", "Escape"}, 0x011B},
        {"space", {" ", "Space"}, 0x3920},
        {"Backspace", {"Backspace", "Backspace"}, 0x0E08},
        {"F1", {"F1", "F1"}, 0x3B00},
        {"Alt F10", with({"F10", "F10"}, false, false, true), 0x7100},
        {"Up", {"ArrowUp", "ArrowUp"}, 0x4800},
        {"Shift Up (a grey key ignores Shift)", with({"ArrowUp", "ArrowUp"}, true), 0x4800},
        {"Up with Num Lock on", up_with_num_lock, 0x4800},
        {"Ctrl Right", with({"ArrowRight", "ArrowRight"}, false, true), 0x7400},
        {"Page Down", {"PageDown", "PageDown"}, 0x5100},
        {"Delete", {"Delete", "Delete"}, 0x5300},
        {"keypad 8 without Num Lock", {"ArrowUp", "Numpad8"}, 0x4800},
        {"keypad 8 with Num Lock", numpad_8, 0x4838},
        {"keypad *", {"*", "NumpadMultiply"}, 0x372A},
        {"Ctrl Break (the page sees Cancel at Pause)", with({"Cancel", "Pause"}, false, true), 0x0000},
        {"Ctrl Scroll Lock: Break on the 83-key keyboard", with({"ScrollLock", "ScrollLock"}, false, true), 0x0000},
        {"Scroll Lock alone", {"ScrollLock", "ScrollLock"}, -1},
        {"F11 (the browser's)", {"F11", "F11"}, -1},
        {"a Shift key alone", with({"Shift", "ShiftLeft"}, true), -1},
        {"a media key", {"MediaPlayPause", "MediaPlayPause"}, -1},
        {"a key the page knows nothing of", {"Unidentified", ""}, -1},
    };
    for (const Press& press : presses) {
        // The optional keeps "no key" apart from the word zero: Ctrl Break must come back as a
        // present value of 0x0000, while F11 must come back empty.
        const std::optional<std::uint16_t> word = pc::bios_key_word(press.event);
        if (press.word < 0) {
            EXPECT_FALSE(word) << press.what;
        } else {
            // The assertion guards the dereference below it. It also ends the test, so rows after
            // a missing word are not checked in that run.
            ASSERT_TRUE(word) << press.what;
            EXPECT_EQ(*word, press.word) << press.what;
        }
    }
}

}  // namespace
