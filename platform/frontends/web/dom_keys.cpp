/*
 * Translates a browser key event into the HostKey form and leaves the choice of key word to the
 * shared host key code. A key is looked up by its place first, among the named keys; failing that,
 * the character it types is used, put back to its unshifted form. The modifier and lock states
 * travel beside it as flags.
 */
#include "frontends/web/dom_keys.h"

#include "frontends/keys/host_keys.h"

namespace pc {

namespace {

struct CodeNamed {
    std::string_view code;
    NamedKey named;
};

constexpr CodeNamed named_keys[] = {
    {"Escape", NamedKey::escape}, {"Backspace", NamedKey::backspace}, {"Tab", NamedKey::tab},
    {"Enter", NamedKey::enter},   {"Space", NamedKey::space},
    {"F1", NamedKey::f1}, {"F2", NamedKey::f2}, {"F3", NamedKey::f3}, {"F4", NamedKey::f4}, {"F5", NamedKey::f5},
    {"F6", NamedKey::f6}, {"F7", NamedKey::f7}, {"F8", NamedKey::f8}, {"F9", NamedKey::f9}, {"F10", NamedKey::f10},
    {"Numpad0", NamedKey::keypad_0}, {"Numpad1", NamedKey::keypad_1}, {"Numpad2", NamedKey::keypad_2},
    {"Numpad3", NamedKey::keypad_3}, {"Numpad4", NamedKey::keypad_4}, {"Numpad5", NamedKey::keypad_5},
    {"Numpad6", NamedKey::keypad_6}, {"Numpad7", NamedKey::keypad_7}, {"Numpad8", NamedKey::keypad_8},
    {"Numpad9", NamedKey::keypad_9}, {"NumpadDecimal", NamedKey::keypad_point},
    {"NumpadAdd", NamedKey::keypad_plus}, {"NumpadSubtract", NamedKey::keypad_minus},
    {"NumpadMultiply", NamedKey::keypad_multiply}, {"NumpadDivide", NamedKey::keypad_divide},
    {"NumpadEnter", NamedKey::keypad_enter},
    {"Home", NamedKey::home}, {"End", NamedKey::end}, {"PageUp", NamedKey::page_up},
    {"PageDown", NamedKey::page_down}, {"ArrowUp", NamedKey::up}, {"ArrowDown", NamedKey::down},
    {"ArrowLeft", NamedKey::left}, {"ArrowRight", NamedKey::right}, {"Insert", NamedKey::insert},
    {"Delete", NamedKey::delete_key}, {"ScrollLock", NamedKey::scroll_lock}, {"Pause", NamedKey::pause},
};

// What the key at each place of the US keyboard types without Shift.
struct CodeMark {
    std::string_view code;
    char mark;
};

constexpr CodeMark mark_places[] = {
    {"Minus", '-'},     {"Equal", '='},     {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'}, {"Quote", '\''},    {"Backquote", '`'},   {"Backslash", '\\'},
    {"Comma", ','},     {"Period", '.'},    {"Slash", '/'},
};

// none is no failure here: it tells bios_key_word() to look at the typed character instead.
NamedKey named_key(std::string_view code) {
    for (const CodeNamed& entry : named_keys) {
        if (entry.code == code) return entry.named;
    }
    return NamedKey::none;
}

// "KeyA" -> 'a', "Digit7" -> '7', "Minus" -> '-'; 0 for other places.
char unshifted_at(std::string_view code) {
    // The length is tested first, so the index stays inside the view, and longer codes that begin
    // the same way do not match.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<char>(code[3] - 'A' + 'a');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
    for (const CodeMark& entry : mark_places) {
        if (entry.code == code) return entry.mark;
    }
    return 0;
}

}  // namespace

// The result is empty when the HostKey overload finds no key word for what is gathered here.
std::optional<std::uint16_t> bios_key_word(const DomKeyEvent& event) {
    HostKey host;
    host.named = named_key(event.code);
    const char at_place = unshifted_at(event.code);
    // Takes a single byte from '!' to '~'. Names such as "Shift" and characters outside ASCII
    // leave typed unset; the space bar has already been found by its code.
    if (host.named == NamedKey::none && event.key.size() == 1 && event.key[0] > ' ' && event.key[0] < 0x7F) {
        const char typed = event.key[0];
        // Letters go in as lower case whether Shift or Caps Lock raised them, since both are
        // passed on as flags: "A" with Shift becomes 'a' with shift set.
        if (typed >= 'A' && typed <= 'Z') {
            host.typed = static_cast<char>(typed - 'A' + 'a');
        } else if (typed >= 'a' && typed <= 'z') {
            host.typed = typed;
        } else {
            // Shift and "!" at Digit1 give '1'. Without Shift, or at a place not in the tables,
            // the character stays as the host's layout typed it.
            host.typed = event.shift && at_place != 0 ? at_place : typed;
        }
    }
    // Only letter and digit places are handed on; at Minus, for example, place keeps its default.
    if ((at_place >= 'a' && at_place <= 'z') || (at_place >= '0' && at_place <= '9')) host.place = at_place;
    host.shifts.shift = event.shift;
    host.shifts.ctrl = event.ctrl;
    host.shifts.alt = event.alt;
    host.shifts.caps_lock = event.caps_lock;
    host.shifts.num_lock = event.num_lock;
    // Calls the overload for HostKey, not this function again.
    return bios_key_word(host);
}

}  // namespace pc
