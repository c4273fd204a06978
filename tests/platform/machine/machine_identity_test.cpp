// What the ROM tells a program about the machine: the BIOS date and model
// byte, the IBM PC's ROM checksum, the Tandy 1000's identity byte, and the
// Tandy's video memory seen in its system RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/fresh_machine.h"

namespace {

pc::MachineConfig machine_of(pc::VideoKind video) {
    pc::MachineConfig config;
    config.video = video;
    return config;
}

std::string rom_text(std::uint16_t offset, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(pc::peek(0xF000, static_cast<std::uint16_t>(offset + i)));
    return text;
}

TEST(MachineIdentity, BothMachinesCarryTheDateResetJumpAndModelByte) {
    for (const pc::VideoKind video : {pc::VideoKind::cga, pc::VideoKind::tandy}) {
        SCOPED_TRACE(video == pc::VideoKind::cga ? "IBM PC" : "Tandy 1000");
        pc::Machine machine(machine_of(video));
        pc::MachineScope scope(machine);
        EXPECT_EQ(rom_text(0xFFF5, 8), "10/27/82");
        EXPECT_EQ(rom_text(0xFFF0, 5), std::string("\xEA\x5B\xE0\x00\xF0", 5)) << "JMP F000:E05B";
        EXPECT_EQ(pc::peek(0xF000, 0xFFFE), 0xFF);
    }
}

TEST(MachineIdentity, TheIbmBiosRomSumsToZeroAndIsNoTandy) {
    pc::Machine machine(machine_of(pc::VideoKind::cga));
    pc::MachineScope scope(machine);
    std::uint8_t sum = 0;
    for (std::uint32_t offset = 0xE000; offset <= 0xFFFF; ++offset) {
        sum = static_cast<std::uint8_t>(sum + pc::peek(0xF000, static_cast<std::uint16_t>(offset)));
    }
    EXPECT_EQ(sum, 0);
    EXPECT_NE(pc::peek(0xF000, 0xC000), 0x21);
    pc::poke(0x9800, 0, 0x5A);  // plain RAM on the PC
    EXPECT_EQ(pc::peek(0x9800, 0), 0x5A);
    EXPECT_EQ(pc::peek(0xB800, 0), ' ');
}

TEST(MachineIdentity, TheTandyIsKnownByItsByteAndKeepsBothGlyphTables) {
    pc::Machine machine(machine_of(pc::VideoKind::tandy));
    pc::MachineScope scope(machine);
    EXPECT_EQ(pc::peek(0xF000, 0xC000), 0x21);
    // The upper glyph table lies clear of it (F000:F66Eh), where interrupt vector 1Fh says.
    const std::uint16_t offset = static_cast<std::uint16_t>(pc::peek(0, 0x7C) | pc::peek(0, 0x7D) << 8);
    const std::uint16_t segment = static_cast<std::uint16_t>(pc::peek(0, 0x7E) | pc::peek(0, 0x7F) << 8);
    const std::uint32_t table = (static_cast<std::uint32_t>(segment) << 4) + offset;
    EXPECT_TRUE(table + 128 * 8 <= 0xFC000 || table > 0xFC000);
    EXPECT_EQ(pc::peek(segment, static_cast<std::uint16_t>(offset + (0xDB - 0x80) * 8)), 0xFF) << "the full block";
}

// The Tandy 1000's video memory is the top 32 KB of its 640 KB of RAM: what
// is written at B800h is there at 9800h, and the other way round.
TEST(MachineIdentity, TheTandysVideoMemoryIsAlsoAt9800) {
    pc::Machine machine(machine_of(pc::VideoKind::tandy));
    pc::MachineScope scope(machine);
    pc::Registers in, out;
    in.ax.x = 0x0009;
    pc::int86(0x10, in, out);
    pc::poke(0xB800, 0x1234, 0xA5);
    EXPECT_EQ(pc::peek(0x9800, 0x1234), 0xA5);
    pc::poke(0x9800, 0x7FFF, 0x3C);
    EXPECT_EQ(pc::peek(0xB800, 0x7FFF), 0x3C);
    EXPECT_EQ(machine.video.read(0x7FFF), 0x3C);
    EXPECT_EQ(pc::peek(0x9000, 0x7FFF), 0x00) << "RAM below the video memory is RAM";
}

}  // namespace
