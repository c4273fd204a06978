// The BIOS data area at 40:00: what power-on leaves there, and the services
// reading and writing it, also after a program poked it.
#include <gtest/gtest.h>

#include <cstdint>

#include "devices/printer_models.h"
#include "support/fresh_machine.h"
#include "support/video_bios_calls.h"

namespace {

std::uint16_t peek_word(std::uint16_t offset) {
    return static_cast<std::uint16_t>(pc::peek(0x40, offset) | pc::peek(0x40, static_cast<std::uint16_t>(offset + 1)) << 8);
}
void poke_word(std::uint16_t offset, std::uint16_t value) {
    pc::poke(0x40, offset, static_cast<std::uint8_t>(value & 0xFF));
    pc::poke(0x40, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}
std::uint32_t tick_count() { return peek_word(0x6C) | static_cast<std::uint32_t>(peek_word(0x6E)) << 16; }

class BiosData : public FreshMachine {};

TEST_F(BiosData, PowerOnLeavesThePCsStateWithDosTextScreen) {
    struct Field {
        const char* what;
        std::uint16_t offset;
        std::uint16_t word;
    };
    const Field fields[] = {
        {"COM1", 0x00, 0x3F8},          {"COM2 absent", 0x02, 0},       {"LPT1", 0x08, 0x378},
        {"LPT2 absent", 0x0A, 0},       {"equipment", 0x10, 0x426D},    {"memory KB", 0x13, 640},
        {"key head", 0x1A, 0x1E},       {"key tail", 0x1C, 0x1E},       {"mode 3, 80 columns", 0x49, 0x5003},
        {"page size", 0x4C, 0x1000},    {"page start", 0x4E, 0},        {"cursor of page 0", 0x50, 0},
        {"cursor lines 6-7", 0x60, 0x0607}, {"CRT port", 0x63, 0x3D4}, {"mode select 29h, colour 30h", 0x65, 0x3029},
        {"ticks", 0x6C, 0},             {"LPT1 time-out", 0x78, 0x0014},
    };
    for (const Field& f : fields) EXPECT_EQ(peek_word(f.offset), f.word) << f.what;
}

TEST_F(BiosData, EquipmentAndMemorySizeAreReadFromTheArea) {
    poke_word(0x10, 0x0021);
    poke_word(0x13, 512);
    EXPECT_EQ(call_interrupt(0x11, 0).ax.x, 0x0021);
    EXPECT_EQ(call_interrupt(0x12, 0).ax.x, 512);
}

TEST_F(BiosData, KeysGoThroughTheRingAt401E) {
    ASSERT_TRUE(machine.keyboard.push(0x1E61));
    EXPECT_EQ(peek_word(0x1E), 0x1E61);
    EXPECT_EQ(peek_word(0x1C), 0x20);
    // A key a program puts in the ring itself is read like a typed one.
    poke_word(0x20, 0x3062);
    poke_word(0x1C, 0x22);
    EXPECT_EQ(call_interrupt(0x16, 0x0100).ax.x, 0x1E61);
    EXPECT_EQ(call_interrupt(0x16, 0x0000).ax.x, 0x1E61);
    EXPECT_EQ(peek_word(0x1A), 0x20);
    EXPECT_EQ(call_interrupt(0x16, 0x0000).ax.x, 0x3062);
    EXPECT_TRUE(machine.keyboard.empty());
    EXPECT_EQ(frontend.key_waits, 0);
}

TEST_F(BiosData, TheRingWrapsAndHoldsFifteenKeys) {
    poke_word(0x1A, 0x3C);  // head and tail at the last slot
    poke_word(0x1C, 0x3C);
    for (std::uint16_t key = 1; key <= 15; ++key) EXPECT_TRUE(machine.keyboard.push(key)) << key;
    EXPECT_FALSE(machine.keyboard.push(16)) << "a full buffer loses the key";
    EXPECT_EQ(machine.keyboard.size(), 15u);
    EXPECT_EQ(peek_word(0x3C), 1);
    EXPECT_EQ(peek_word(0x1E), 2);  // wrapped to the start
    for (std::uint16_t key = 1; key <= 15; ++key) EXPECT_EQ(call_interrupt(0x16, 0).ax.x, key);
    EXPECT_TRUE(machine.keyboard.empty());
}

TEST_F(BiosData, ModeSetRecordsTheModeInTheArea) {
    struct Case {
        std::uint8_t mode;
        std::uint16_t columns, page_size;
        std::uint8_t mode_select, colour_select;
    };
    const Case cases[] = {
        {0, 40, 0x0800, 0x2C, 0x30}, {1, 40, 0x0800, 0x28, 0x30}, {2, 80, 0x1000, 0x2D, 0x30},
        {3, 80, 0x1000, 0x29, 0x30}, {4, 40, 0x4000, 0x2A, 0x30}, {5, 40, 0x4000, 0x2E, 0x30},
        {6, 80, 0x4000, 0x1E, 0x3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        call_interrupt(0x10, 0x0200, 0x0100, 0, 0x0C22);  // page 1's cursor, then the mode set homes it
        call_interrupt(0x10, c.mode);
        EXPECT_EQ(pc::peek(0x40, 0x49), c.mode);
        EXPECT_EQ(peek_word(0x4A), c.columns);
        EXPECT_EQ(peek_word(0x4C), c.page_size);
        EXPECT_EQ(peek_word(0x52), 0);
        EXPECT_EQ(pc::peek(0x40, 0x65), c.mode_select);
        EXPECT_EQ(pc::peek(0x40, 0x66), c.colour_select);
        EXPECT_EQ(machine.video.mode_control, c.mode_select);
        EXPECT_EQ(call_interrupt(0x10, 0x0F00).ax.x, c.columns << 8 | c.mode);
    }
}

TEST_F(BiosData, CursorPagesAndShapeLiveInTheArea) {
    call_interrupt(0x10, 0x0200, 0x0300, 0, 0x0C22);  // page 3: row 12, column 34
    EXPECT_EQ(peek_word(0x56), 0x0C22);
    call_interrupt(0x10, 0x0100, 0, 0x0107);
    EXPECT_EQ(peek_word(0x60), 0x0107);
    call_interrupt(0x10, 0x0502);
    EXPECT_EQ(pc::peek(0x40, 0x62), 2);
    EXPECT_EQ(peek_word(0x4E), 0x2000);
    EXPECT_EQ(machine.video.display_page, 2);
    // A cursor poked into the area is where the BIOS writes and reads.
    poke_word(0x50, 0x0305);  // page 0: row 3, column 5
    call_interrupt(0x10, 0x0A41, 0, 1);
    EXPECT_EQ(machine.video.read((3 * 80 + 5) * 2), 'A');
    const pc::Registers cursor = call_interrupt(0x10, 0x0300);
    EXPECT_EQ(cursor.dx.x, 0x0305);
    EXPECT_EQ(cursor.cx.x, 0x0107);
    // Poking the active page steers the BIOS, not the screen the adapter shows.
    pc::poke(0x40, 0x62, 1);
    EXPECT_EQ(call_interrupt(0x10, 0x0F00).bx.h(), 1);
    EXPECT_EQ(machine.video.display_page, 2);
}

// As the IBM BIOS: every BH but 0 selects the colour set, and a page is
// taken without a check against the mode, its start page x 40:4C.
TEST_F(BiosData, PaletteSelectAndPagesAsTheIbmBiosTakesThem) {
    call_interrupt(0x10, 0x0004);
    call_interrupt(0x10, 0x0B00, 0x0100);
    call_interrupt(0x10, 0x0B00, 0x0005);
    EXPECT_EQ(pc::peek(0x40, 0x66), 0x05);
    for (const std::uint16_t bx : {0x0201, 0x0300, 0xFF01, 0x8000}) {
        call_interrupt(0x10, 0x0B00, bx);
        EXPECT_EQ(pc::peek(0x40, 0x66), (bx & 1) ? 0x25 : 0x05) << std::hex << bx;
        EXPECT_EQ(machine.video.colour_select, pc::peek(0x40, 0x66));
    }

    struct Page {
        std::uint8_t mode, page;
        std::uint16_t start;
    };
    for (const Page p : {Page{3, 7, 0x7000}, Page{3, 9, 0x9000}, Page{1, 8, 0x4000}, Page{4, 1, 0x4000}, Page{3, 0xFF, 0xF000}}) {
        call_interrupt(0x10, p.mode);
        call_interrupt(0x10, static_cast<std::uint16_t>(0x0500 | p.page));
        EXPECT_EQ(pc::peek(0x40, 0x62), p.page) << int(p.mode) << "/" << int(p.page);
        EXPECT_EQ(peek_word(0x4E), p.start) << int(p.mode) << "/" << int(p.page);
        // Writing there stays inside the video buffer and the screen shows it.
        const auto before = std::vector<std::uint8_t>(machine.stored_memory(), machine.stored_memory() + 0xA0000);
        call_interrupt(0x10, 0x0200, static_cast<std::uint16_t>(p.page << 8), 0, 0x0000);
        call_interrupt(0x10, 0x0941, static_cast<std::uint16_t>(p.page << 8 | 0x07), 1);
        EXPECT_EQ(std::vector<std::uint8_t>(machine.stored_memory(), machine.stored_memory() + 0xA0000), before);
    }
    // Text page 9 of mode 3 is where the adapter's 16 KB wrap it: page 1.
    call_interrupt(0x10, 0x0003);
    call_interrupt(0x10, 0x0509);
    call_interrupt(0x10, 0x0200, 0x0900, 0, 0x0000);
    call_interrupt(0x10, 0x0958, 0x0907, 1);
    EXPECT_EQ(machine.video.read(0x1000), 'X');
}

TEST(BiosDataTandy, MemorySizeLeavesOutTheVideoMemoryAtTheTop) {
    pc::MachineConfig config;
    config.video = pc::VideoKind::tandy;
    {
        pc::Machine machine(config);
        pc::MachineScope scope(machine);
        EXPECT_EQ(call_interrupt(0x12, 0).ax.x, 608);
        EXPECT_EQ(peek_word(0x13), 608);
    }
    config.memory_kb = 640;  // --memory decides
    pc::Machine machine(config);
    pc::MachineScope scope(machine);
    EXPECT_EQ(call_interrupt(0x12, 0).ax.x, 640);
}

TEST_F(BiosData, BackgroundWorksFromTheColourSelectShadow) {
    call_interrupt(0x10, 0x0004);
    call_interrupt(0x10, 0x0B00, 0x0001);  // blue background (and intensity off: BL's five bits replace the low five)
    EXPECT_EQ(pc::peek(0x40, 0x66), 0x21);
    EXPECT_EQ(machine.video.colour_select, 0x21);
    pc::outp(0x3D9, 0x30);        // a direct write: bright colour set 1 on black, the shadow unchanged
    EXPECT_EQ(pc::inp(0x3D9), 0xFF) << "the colour-select register is write-only";
    EXPECT_EQ(pc::peek(0x40, 0x66), 0x21);
    call_interrupt(0x10, 0x0B00, 0x0100);  // colour set 0: the blue background comes back from the shadow
    EXPECT_EQ(machine.video.colour_select, 0x01);
    EXPECT_EQ(pc::peek(0x40, 0x66), 0x01);
    pc::poke(0x40, 0x66, 0x2E);  // a poked shadow is what the next call works from
    call_interrupt(0x10, 0x0B00, 0x0004);
    EXPECT_EQ(machine.video.colour_select, 0x24);
}

TEST_F(BiosData, TheTickCountFollowsVirtualTime) {
    constexpr std::uint64_t tick = 65536 * 4;  // cycles per tick, 18.2 a second
    machine.spend(10 * tick + 5);
    EXPECT_EQ(tick_count(), 10u);
    machine.spend(static_cast<std::uint64_t>(pc::cpu_hz));  // a second more
    EXPECT_EQ(tick_count(), 28u);
    const pc::Registers time = call_interrupt(0x1A, 0x0000);
    EXPECT_EQ(time.cx.x, 0);
    EXPECT_EQ(time.dx.x, 28);
    EXPECT_EQ(time.ax.l(), 0);
    // A count set (poked or through 1Ah) runs on from there.
    call_interrupt(0x1A, 0x0100, 0, 0x0001, 0x0000);
    machine.spend(3 * tick);
    EXPECT_EQ(tick_count(), 0x10003u);
    // At 1800B0h ticks it is midnight: the count starts again and 1Ah says so once.
    poke_word(0x6C, 0x00AF);
    poke_word(0x6E, 0x0018);
    machine.spend(2 * tick);
    EXPECT_EQ(tick_count(), 1u);
    EXPECT_EQ(call_interrupt(0x1A, 0x0000).ax.l(), 1);
    EXPECT_EQ(call_interrupt(0x1A, 0x0000).ax.l(), 0);
}

TEST_F(BiosData, PrintersAreFoundThroughTheirPortsAt4008) {
    machine.printer.attach(pc::make_printer_model(pc::PrinterKind::ibm));
    EXPECT_NE(call_interrupt(0x17, 0x0041, 0, 0, 0).ax.h(), pc::ParallelPort::status_offline);
    poke_word(0x08, 0);  // LPT1 gone, and the adapter named as LPT2
    poke_word(0x0A, 0x378);
    EXPECT_EQ(call_interrupt(0x17, 0x0042, 0, 0, 0).ax.h(), pc::ParallelPort::status_offline);
    EXPECT_NE(call_interrupt(0x17, 0x0043, 0, 0, 1).ax.h(), pc::ParallelPort::status_offline);
    EXPECT_EQ(machine.printer.bytes(), (std::vector<std::uint8_t>{'A', 'C'}));
}

// The power-on test finds the parallel adapter itself: an equipment word
// that counts no printers (--equipment) does not take the printer away.
TEST(BiosDataConfig, TheParallelAdapterIsThereWhateverTheEquipmentWordSays) {
    pc::MachineConfig config;
    config.equipment = 0x0000;
    pc::Machine machine(config);
    pc::MachineScope scope(machine);
    machine.printer.attach(pc::make_printer_model(pc::PrinterKind::ibm));
    EXPECT_EQ(peek_word(0x08), 0x378);
    EXPECT_EQ(peek_word(0x00), 0) << "no serial port counted";
    call_interrupt(0x17, 0x0041);
    EXPECT_EQ(machine.printer.bytes(), (std::vector<std::uint8_t>{'A'}));
}

}  // namespace
