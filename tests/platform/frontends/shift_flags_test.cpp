// The shift flags at 40:17 as the window and the web page keep them: the
// keys held as the BIOS's bits, written only when a key changed them.
#include <gtest/gtest.h>

#include "frontends/keys/shift_flags.h"
#include "machine/bios_data.h"
#include "machine/machine.h"

namespace {

TEST(ShiftFlags, HeldKeysBecomeTheBiosBits) {
    struct Case {
        pc::HeldShifts held;
        std::uint8_t flags;
    };
    const Case cases[] = {
        {{}, 0x00},
        {{.right_shift = true}, 0x01},
        {{.left_shift = true}, 0x02},
        {{.right_shift = true, .left_shift = true}, 0x03},
        {{.ctrl = true}, 0x04},
        {{.alt = true}, 0x08},
        {{.scroll_lock = true}, 0x10},
        {{.num_lock = true}, 0x20},
        {{.caps_lock = true}, 0x40},
        {{.left_shift = true, .ctrl = true, .num_lock = true, .caps_lock = true}, 0x66},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::bios_shift_flags(c.held), c.flags);
}

TEST(ShiftFlags, AProgramsOwnPokeStandsUntilAKeyChangesTheFlags) {
    pc::Machine machine{pc::MachineConfig{}};
    pc::ShiftFlagsAt4017 at_4017;
    machine.bios_data.set_byte(pc::bios_data::keyboard_flags, 0x20);  // the program sets Num Lock
    at_4017.follow(machine, 0x00);                                     // no key changed anything
    EXPECT_EQ(machine.bios_data.byte(pc::bios_data::keyboard_flags), 0x20);
    at_4017.follow(machine, 0x02);  // left Shift pressed
    EXPECT_EQ(machine.bios_data.byte(pc::bios_data::keyboard_flags), 0x02);
    machine.bios_data.set_byte(pc::bios_data::keyboard_flags, 0x42);
    at_4017.follow(machine, 0x02);  // still held: the program's byte stands
    EXPECT_EQ(machine.bios_data.byte(pc::bios_data::keyboard_flags), 0x42);
    at_4017.follow(machine, 0x00);  // let go
    EXPECT_EQ(machine.bios_data.byte(pc::bios_data::keyboard_flags), 0x00);
}

}  // namespace
