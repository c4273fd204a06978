// shift_flags.h - the shift flags the keyboard BIOS keeps at 40:17, from the
// shift and lock keys a frontend sees held.
//
// The window and the web page each know which shift keys are held and which
// locks are on; bios_shift_flags() gives the byte int 16h AH=02h returns, and
// ShiftFlagsAt4017 puts it into the machine's BIOS data when a key changed
// it, so that a program's own poke of 40:17 (Num Lock set at its start)
// stands until then.
//
//   ShiftFlagsAt4017 at_4017;
//   at_4017.follow(machine, bios_shift_flags({.left_shift = true}));   // 40:17 = 02h
#pragma once

#include <cstdint>

namespace pc {

class Machine;

struct HeldShifts {
    bool right_shift = false;
    bool left_shift = false;
    bool ctrl = false;
    bool alt = false;
    bool scroll_lock = false;
    bool num_lock = false;
    bool caps_lock = false;
};

// Right and left Shift (bits 0 and 1), Ctrl, Alt, Scroll Lock, Num Lock,
// Caps Lock (bits 2 to 6); Insert (bit 7) is the BIOS's own toggle, which no
// host keyboard state holds.
std::uint8_t bios_shift_flags(const HeldShifts& held);

// Writes the flags to 40:17 when they differ from those last written.
class ShiftFlagsAt4017 {
public:
    void follow(Machine& machine, std::uint8_t flags);

private:
    std::uint8_t written_ = 0;
};

}  // namespace pc
