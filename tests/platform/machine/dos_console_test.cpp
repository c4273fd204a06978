// What a program of its own finds in the keyboard BIOS and DOS: a poll that
// says in the zero flag whether a key waits, the shift flags, DOS's console
// functions, its version, refusal of what it does not know, and the end of
// the program by int 21h AH=4Ch.
#include <gtest/gtest.h>

#include <string>

#include "machine/bios_data.h"
#include "support/fresh_machine.h"
#include "support/video_bios_calls.h"

namespace {

class DosConsole : public FreshMachine {
protected:
    std::string console() const { return {machine.console.begin(), machine.console.end()}; }
    pc::Registers dos(std::uint16_t ax, std::uint16_t dx = 0) { return call_interrupt(0x21, ax, 0, 0, dx); }
};

TEST_F(DosConsole, KeyboardPollSaysInTheZeroFlagWhetherAKeyWaits) {
    pc::Registers out = call_interrupt(0x16, 0x0100);
    EXPECT_EQ(out.zero, 1);
    EXPECT_EQ(out.ax.x, 0x0100) << "AX kept with no key";
    machine.keyboard.push(0x1E61);
    out = call_interrupt(0x16, 0x0100);
    EXPECT_EQ(out.zero, 0);
    EXPECT_EQ(out.ax.x, 0x1E61);
    EXPECT_EQ(call_interrupt(0x16, 0x0100).ax.x, 0x1E61) << "a poll leaves the key in the buffer";
    // Every other service leaves the flag clear.
    EXPECT_EQ(call_interrupt(0x16, 0x0000).zero, 0);
    EXPECT_EQ(call_interrupt(0x11, 0).zero, 0);
    EXPECT_EQ(frontend.key_waits, 0);

    pc::poke(0x40, pc::bios_data::keyboard_flags, 0x43);  // Caps Lock, left and right Shift
    out = call_interrupt(0x16, 0x0200);
    EXPECT_EQ(out.ax.l(), 0x43);
}

TEST_F(DosConsole, InputFunctionsWaitEchoOrPollAsDosDoes) {
    // 01h reads with echo, 07h and 08h without; an extended key comes as 0, then its scan code.
    frontend.keys_to_press = {0x1E61, 0x3B00, 0x3062};
    EXPECT_EQ(dos(0x0100).ax.l(), 'a');
    EXPECT_EQ(dos(0x0700).ax.l(), 0x00);
    EXPECT_EQ(dos(0x0700).ax.l(), 0x3B);
    EXPECT_EQ(dos(0x0800).ax.l(), 'b');
    EXPECT_EQ(frontend.key_waits, 3);
    EXPECT_EQ(console(), "a");

    // 06h with DL=FFh and 0Bh look without waiting.
    pc::Registers out = dos(0x0600, 0x00FF);
    EXPECT_EQ(out.zero, 1);
    EXPECT_EQ(out.ax.l(), 0);
    EXPECT_EQ(dos(0x0B00).ax.l(), 0x00);
    machine.keyboard.push(0x2C7A);
    EXPECT_EQ(dos(0x0B00).ax.l(), 0xFF);
    out = dos(0x0600, 0x00FF);
    EXPECT_EQ(out.zero, 0);
    EXPECT_EQ(out.ax.l(), 'z');
    EXPECT_EQ(frontend.key_waits, 3);
    // 06h with any other DL writes it.
    dos(0x0600, '!');
    EXPECT_EQ(console(), "a!");

    // 0Ch empties the buffer first, then does the function in AL.
    machine.keyboard.push(0x1E61);
    machine.keyboard.push(0x3062);
    frontend.keys_to_press = {0x2E63};
    EXPECT_EQ(dos(0x0C08).ax.l(), 'c');
    EXPECT_TRUE(machine.keyboard.empty());
    machine.keyboard.push(0x1E61);
    dos(0x0C00);
    EXPECT_TRUE(machine.keyboard.empty());
}

TEST_F(DosConsole, StringOutputStopsAtTheDollarSign) {
    const char text[] = "Hi\r\n$not this";
    for (std::uint16_t i = 0; i < sizeof text; ++i) pc::poke(0x0040, static_cast<std::uint16_t>(0xF0 + i), static_cast<std::uint8_t>(text[i]));
    pc::Registers in, out;
    in.ax.x = 0x0900;
    in.ds = 0x0040;
    in.dx.x = 0x00F0;
    pc::int86(0x21, in, out);
    EXPECT_EQ(console(), "Hi\r\n");
    EXPECT_EQ(machine.bios_data.cursor_row(0), 1) << "on the screen too";
    // A string with no '$' ends at the end of its segment, not beyond.
    in.ds = 0x0000;
    in.dx.x = 0xFFFF;
    for (std::uint32_t a = 0x0FFFF; a < 0x10010; ++a) machine.write_memory(a, 'x');
    machine.console.clear();
    machine.write_memory(0x00000, '$');
    pc::int86(0x21, in, out);
    EXPECT_EQ(console(), "x");
}

TEST_F(DosConsole, VersionIsTheDosEachMachineCameWith) {
    const pc::Registers out = dos(0x3000);
    EXPECT_EQ(out.ax.l(), 2);
    EXPECT_EQ(out.ax.h(), 10);
    EXPECT_EQ(out.bx.h(), 0x00);
    EXPECT_EQ(out.carry, 0);
    pc::MachineConfig tandy;
    tandy.video = pc::VideoKind::tandy;
    pc::Machine other(tandy);
    pc::MachineScope scope(other);
    const pc::Registers tandy_out = dos(0x3000);
    EXPECT_EQ(tandy_out.ax.x, 0x0B02);
    EXPECT_EQ(tandy_out.bx.h(), 0xFF);
}

TEST_F(DosConsole, UnknownFunctionsSetCarryAndShowInTheTrace) {
    std::FILE* trace = std::tmpfile();
    machine.set_trace(trace);
    for (std::uint16_t ax : {0x0000, 0x0A00, 0x3D00, 0x6200, 0xFF00}) {
        const pc::Registers out = dos(ax);
        EXPECT_EQ(out.carry, 1) << ax;
        EXPECT_EQ(out.ax.x, 0x0001) << ax;
    }
    EXPECT_EQ(dos(0x0200, 'x').carry, 0);
    machine.set_trace(nullptr);
    std::rewind(trace);
    std::string text;
    for (int c; (c = std::fgetc(trace)) != EOF;) text += static_cast<char>(c);
    std::fclose(trace);
    EXPECT_NE(text.find("int 21h: no function 3Dh"), std::string::npos) << text;
}

TEST_F(DosConsole, FunctionFourCEndsTheProgramWithItsStatus) {
    try {
        dos(0x4C03);
        FAIL() << "the program went on";
    } catch (const pc::ProgramExited& exited) {
        EXPECT_EQ(exited.exit_status, 3);
    }
}

// Every DOS function with a time of its own costs more than entering it:
// a program polling in a loop moves the clock on.
TEST_F(DosConsole, PollsAndClockReadsTakeTime) {
    for (std::uint16_t ax : {0x0B00, 0x2C00, 0x2A00}) {
        const std::uint64_t before = machine.clock.cycles();
        dos(ax);
        EXPECT_GT(machine.clock.cycles() - before, 300u) << ax;
    }
    const std::uint64_t before = machine.clock.cycles();
    call_interrupt(0x16, 0x0100);
    EXPECT_GT(machine.clock.cycles() - before, 120u);
}

}  // namespace
