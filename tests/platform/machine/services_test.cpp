// Keyboard, printer, equipment, memory and DOS console services.
#include <gtest/gtest.h>

#include "support/fresh_machine.h"

namespace {

// Runs one software interrupt for the tests below, which put the service number in the high byte
// of AX and its argument in the low byte. Only AX and DX are loaded; the result is the whole
// output register set, so a test can pick AX, AL, AH or DX from it.
pc::Registers call(std::uint8_t number, std::uint16_t ax, std::uint16_t dx = 0) {
    pc::Registers in, out;
    in.ax.x = ax;
    in.dx.x = dx;
    pc::int86(number, in, out);
    return out;
}

class Services : public FreshMachine {};

TEST_F(Services, EquipmentMemoryAndModelByte) {
    EXPECT_EQ(call(0x11, 0).ax.x, pc::default_equipment);
    EXPECT_EQ(call(0x12, 0).ax.x, 640);
    EXPECT_EQ(pc::peek(0xF000, 0xFFFE), 0xFF);
    pc::poke(0xF000, 0xFFFE, 0x12);  // ROM ignores writes
    EXPECT_EQ(pc::peek(0xF000, 0xFFFE), 0xFF);
}

// Builds its own machine because the configuration must be given at construction; the scope makes
// the interrupt and memory calls reach it.
TEST(ServicesConfig, ConfiguredFiguresAreReported) {
    pc::MachineConfig config;
    config.equipment = 0xC2C1;
    config.memory_kb = 256;
    config.model_byte = 0xFE;
    pc::Machine machine(config);
    pc::MachineScope scope(machine);
    EXPECT_EQ(call(0x11, 0).ax.x, 0xC2C1);
    EXPECT_EQ(call(0x12, 0).ax.x, 256);
    EXPECT_EQ(pc::peek(0xF000, 0xFFFE), 0xFE);
}

TEST_F(Services, KeyboardPeekThenRead) {
    machine.keyboard.push(0x1E61);
    // Service 01h only looks, so the same key is still there for service 00h, which removes it.
    EXPECT_EQ(call(0x16, 0x0100).ax.x, 0x1E61);
    EXPECT_EQ(call(0x16, 0x0000).ax.x, 0x1E61);
    EXPECT_TRUE(machine.keyboard.empty());
    EXPECT_EQ(frontend.key_waits, 0);
    // An empty buffer makes the BIOS wait: the frontend is asked for a key.
    frontend.keys_to_press = {0x011B};
    EXPECT_EQ(call(0x16, 0x0000).ax.x, 0x011B);
    EXPECT_EQ(frontend.key_waits, 1);
}

TEST_F(Services, DosConsoleInputSplitsExtendedKeys) {
    frontend.keys_to_press = {0x3B00, 0x1E61};  // F1, then 'a'
    // Two keys take three calls: 3B00h has a zero low byte, so 00h comes first and the scan code
    // 3Bh is held for the next call.
    EXPECT_EQ(call(0x21, 0x0800).ax.l(), 0x00);
    EXPECT_EQ(call(0x21, 0x0800).ax.l(), 0x3B);
    EXPECT_EQ(call(0x21, 0x0800).ax.l(), 'a');
}

TEST_F(Services, PrinterRecordsBytesAndReportsStatus) {
    EXPECT_EQ(call(0x17, 0x0041, 0).ax.h(), pc::ParallelPort::status_offline);  // nothing attached
    EXPECT_EQ(call(0x17, 0x0042, 1).ax.h(), pc::ParallelPort::status_offline);  // no second port
    ASSERT_EQ(machine.printer.bytes().size(), 1u);
    EXPECT_EQ(machine.printer.bytes()[0], 0x41);
}

TEST_F(Services, ConsoleWritesThroughTheTeletype) {
    // In graphics mode 4 a blank cell is all zero bytes, so the last check can tell that a glyph
    // was drawn.
    call(0x10, 0x0004);
    pc::printf("%d!\n", 42);
    // The C library's text-mode output turns each line feed into CR LF.
    EXPECT_EQ(std::string(machine.console.begin(), machine.console.end()), "42!\r\n");
    const pc::Registers cursor = [] {
        pc::Registers in, out;
        in.ax.x = 0x0300;
        pc::int86(0x10, in, out);
        return out;
    }();
    EXPECT_EQ(cursor.dx.x, 0x0100);  // next line, column 0
    EXPECT_NE(video_byte(0), 0);     // '4' drawn in the first cell
}

TEST_F(Services, ConsoleKeepsLongOutputWhole) {
    // With no line feed in the text, no CR is added and the count stays exact.
    std::string long_text(5000, 'x');
    pc::printf("%s", long_text.c_str());
    EXPECT_EQ(machine.console.size(), 5000u);
}

TEST_F(Services, MemoryWrapsAtOneMegabyteAndWindowMirrors) {
    // FFFFh * 16 + 10h = 100000h, which loses its top bit in 20 address lines.
    pc::poke(0xFFFF, 0x0010, 0x77);  // FFFF:0010 is physical 0
    EXPECT_EQ(pc::peek(0x0000, 0x0000), 0x77);
    pc::poke(0xB800, 0x0000, 0xAB);
    EXPECT_EQ(pc::peek(0xB800, 0x4000), 0xAB);  // the CGA's 16 KB repeats
    EXPECT_EQ(pc::peek(0xBC00, 0x0000), 0xAB);
}

TEST_F(Services, WordOutputWritesBothPorts) {
    // The low byte 20h goes to 3D9h, the high byte 01h to 3DAh.
    pc::outpw(0x3D9, 0x0120);
    EXPECT_EQ(machine.video.colour_select, 0x20);
    EXPECT_EQ(machine.video.port_3da_last, 0x01);
}

TEST_F(Services, CountdownAdvancesTheClockOnly) {
    const std::uint64_t before = machine.clock.cycles();
    pc::countdown(260);
    // Each count costs 17 cycles, 4420 in all, with nothing added for the call.
    EXPECT_EQ(machine.clock.cycles() - before, 260u * 17u);
}

}  // namespace
