/*
 * Packs the held shift and lock keys into one flag byte and copies it to the BIOS data only when
 * it changes.
 */
#include "frontends/keys/shift_flags.h"

#include "machine/bios_data.h"
#include "machine/machine.h"

namespace pc {

std::uint8_t bios_shift_flags(const HeldShifts& held) {
    struct Flag {
        bool HeldShifts::*key;
        std::uint8_t bit;
    };
    constexpr Flag flags[] = {
        {&HeldShifts::right_shift, 0x01}, {&HeldShifts::left_shift, 0x02}, {&HeldShifts::ctrl, 0x04},
        {&HeldShifts::alt, 0x08},         {&HeldShifts::scroll_lock, 0x10}, {&HeldShifts::num_lock, 0x20},
        {&HeldShifts::caps_lock, 0x40},
    };
    // Left Shift with Caps Lock on gives 0x02 | 0x40 = 0x42.
    std::uint8_t bits = 0;
    for (const Flag& flag : flags) {
        if (held.*flag.key) bits = static_cast<std::uint8_t>(bits | flag.bit);
    }
    return bits;
}

void ShiftFlagsAt4017::follow(Machine& machine, std::uint8_t flags) {
    // Compared with the last value written here, not with memory; since written_ starts at 0,
    // flags of 0 write nothing at first.
    if (flags == written_) return;
    written_ = flags;
    machine.bios_data.set_byte(bios_data::keyboard_flags, flags);
}

}  // namespace pc
