// The probe's sections, each a few reads and writes a program of the period
// would make. Written as the libraries are: pc.h only, no allocation, so the
// DOS build can run the very same code on a real PC or DOSBox.
#include "tools/pc_probe/pc_probe.h"

#include <cstdint>

#include "pc/pc.h"

namespace {

std::uint16_t peek_word(std::uint16_t segment, std::uint16_t offset) {
    return static_cast<std::uint16_t>(pc::peek(segment, offset) |
                                      pc::peek(segment, static_cast<std::uint16_t>(offset + 1)) << 8);
}
void poke_word(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    pc::poke(segment, offset, static_cast<std::uint8_t>(value & 0xFF));
    pc::poke(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

pc::Registers call(std::uint8_t number, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                   std::uint16_t dx = 0) {
    pc::Registers in, out;
    in.ax.x = ax;
    in.bx.x = bx;
    in.cx.x = cx;
    in.dx.x = dx;
    pc::int86(number, in, out);
    return out;
}

unsigned u(std::uint16_t value) { return value; }

// One glyph of the ROM's table at segment:offset, as eight rows of dots.
void show_glyph(const char* what, std::uint16_t segment, std::uint16_t offset) {
    pc::printf("%s at %04X:%04X\n", what, u(segment), u(offset));
    for (std::uint16_t row = 0; row < 8; ++row) {
        const std::uint8_t bits = pc::peek(segment, static_cast<std::uint16_t>(offset + row));
        char line[9];
        for (int column = 0; column < 8; ++column) line[column] = (bits & (0x80 >> column)) ? '#' : '.';
        line[8] = '\0';
        pc::printf("  %s  %02X\n", line, u(bits));
    }
}

void character_set() {
    pc::printf("== character set\n");
    show_glyph("'0'", 0xF000, 0xFA6E + '0' * 8);
    show_glyph("'l'", 0xF000, 0xFA6E + 'l' * 8);
    show_glyph("'|'", 0xF000, 0xFA6E + '|' * 8);
    // Codes from 80h come from the table interrupt vector 1Fh points to.
    const std::uint16_t offset = peek_word(0, 0x7C), segment = peek_word(0, 0x7E);
    show_glyph("C4h (box, single horizontal) through vector 1Fh", segment,
               static_cast<std::uint16_t>(offset + (0xC4 - 0x80) * 8));
}

void bios_data_area() {
    pc::printf("== BIOS data area\n");
    pc::printf("equipment 40:10 = %04X, int 11h = %04X\n", u(peek_word(0x40, 0x10)), u(call(0x11, 0).ax.x));
    pc::printf("memory    40:13 = %u KB, int 12h = %u KB\n", u(peek_word(0x40, 0x13)), u(call(0x12, 0).ax.x));
    pc::printf("COM1 40:00 = %04X  LPT1 40:08 = %04X\n", u(peek_word(0x40, 0x00)), u(peek_word(0x40, 0x08)));
    pc::printf("mode 40:49 = %u  columns 40:4A = %u  page size 40:4C = %04X  CRT port 40:63 = %04X\n",
               u(pc::peek(0x40, 0x49)), u(peek_word(0x40, 0x4A)), u(peek_word(0x40, 0x4C)), u(peek_word(0x40, 0x63)));
    pc::printf("mode select 40:65 = %02X  colour select 40:66 = %02X\n", u(pc::peek(0x40, 0x65)),
               u(pc::peek(0x40, 0x66)));

    // Cursor: int 10h AH=02h stores it at 40:50; a poked one is where AH=03h finds it.
    call(0x10, 0x0200, 0, 0, 0x0A05);
    pc::printf("cursor set to row 10, column 5: 40:50 = %04X\n", u(peek_word(0x40, 0x50)));
    poke_word(0x40, 0x50, 0x0C07);
    const pc::Registers cursor = call(0x10, 0x0300);
    pc::printf("40:50 poked to 0C07: int 10h AH=03h says row %u, column %u, shape %04X\n", u(cursor.dx.h()),
               u(cursor.dx.l()), u(cursor.cx.x));
    call(0x10, 0x0200, 0, 0, 0x1800);  // back to the bottom line for the report

    // Keyboard: a key put into the ring at 40:1E by hand is read by int 16h.
    const std::uint16_t tail = peek_word(0x40, 0x1C);
    poke_word(0x40, tail, 0x1F73);  // 's'
    poke_word(0x40, 0x1C, static_cast<std::uint16_t>(tail + 2 == 0x3E ? 0x1E : tail + 2));
    pc::printf("key poked at 40:%02X: head %02X tail %02X\n", u(tail), u(peek_word(0x40, 0x1A)),
               u(peek_word(0x40, 0x1C)));
    const std::uint16_t key = call(0x16, 0x0000).ax.x;
    pc::printf("int 16h AH=00h reads %04X; head now %02X\n", u(key), u(peek_word(0x40, 0x1A)));

    // Tick count: 18.2 a second of virtual time.
    const std::uint16_t before = peek_word(0x40, 0x6C);
    pc::countdown(280000);  // about one second of LOOP
    const std::uint16_t after = peek_word(0x40, 0x6C);
    const pc::Registers time = call(0x1A, 0x0000);
    pc::printf("ticks 40:6C: %u, after about a second %u (+%u); int 1Ah: %04X:%04X\n", u(before), u(after),
               u(static_cast<std::uint16_t>(after - before)), u(time.cx.x), u(time.dx.x));
}

void colour_select() {
    pc::printf("== colour select\n");
    call(0x10, 0x0004);
    call(0x10, 0x0B00, 0x0001);      // blue background
    pc::outp(0x3D9, 0x30);           // colour set 1 on black, straight to the register
    const std::uint8_t port = pc::inp(0x3D9);
    call(0x10, 0x0B00, 0x0100);      // colour set 0 through the BIOS
    const std::uint8_t shadow = pc::peek(0x40, 0x66);
    call(0x10, 0x0003);
    pc::printf("in 3D9h = %02X (write-only); after OUT 3D9h,30h and int 10h AH=0Bh BH=1 BL=0: 40:66 = %02X "
               "(blue background kept)\n", u(port), u(shadow));
}

void dots() {
    pc::printf("== dots\n");
    const std::uint8_t modes[] = {4, 5, 6, 9};
    for (const std::uint8_t mode : modes) {
        call(0x10, mode);
        if (pc::peek(0x40, 0x49) != mode) {
            pc::printf("mode %u: not on this adapter\n", u(mode));
            continue;
        }
        call(0x10, 0x0C03, 0, 5, 3);          // row 3, column 5, colour 3
        const std::uint8_t written = call(0x10, 0x0D00, 0, 5, 3).ax.l();
        call(0x10, 0x0C81, 0, 5, 3);          // exclusive-or with 1
        const std::uint8_t combined = call(0x10, 0x0D00, 0, 5, 3).ax.l();
        const std::uint8_t byte = pc::peek(0xB800, mode == 9 ? 0x6002 : (mode == 6 ? 0x2050 : 0x2051));
        call(0x10, 0x0003);
        pc::printf("mode %u: dot 3 reads %u, XOR 1 reads %u, its byte %02X\n", u(mode), u(written), u(combined),
                   u(byte));
    }
}

void identity() {
    pc::printf("== identity\n");
    char date[9];
    for (std::uint16_t i = 0; i < 8; ++i) date[i] = static_cast<char>(pc::peek(0xF000, static_cast<std::uint16_t>(0xFFF5 + i)));
    date[8] = '\0';
    std::uint8_t sum = 0;
    for (std::uint32_t offset = 0xE000; offset <= 0xFFFF; ++offset) {
        sum = static_cast<std::uint8_t>(sum + pc::peek(0xF000, static_cast<std::uint16_t>(offset)));
    }
    const bool tandy = pc::peek(0xF000, 0xFFFE) == 0xFF && pc::peek(0xF000, 0xC000) == 0x21;
    pc::printf("date F000:FFF5 = %s  model F000:FFFE = %02X  F000:FFFF = %02X  F000:E000-FFFF sums to %02X\n", date,
               u(pc::peek(0xF000, 0xFFFE)), u(pc::peek(0xF000, 0xFFFF)), u(sum));
    pc::printf("F000:C000 = %02X: %s\n", u(pc::peek(0xF000, 0xC000)), tandy ? "a Tandy 1000" : "not a Tandy");
    if (tandy) {
        call(0x10, 0x0009);
        pc::poke(0xB800, 0x0100, 0xA5);
        const std::uint8_t seen = pc::peek(0x9800, 0x0100);
        call(0x10, 0x0003);
        pc::printf("mode 9: B800:0100 written A5, 9800:0100 reads %02X\n", u(seen));
    }
}

// The speaker keeps the latest count: a count left waiting when the gate
// falls, then another written with the gate low; the rising gate must sound
// the last one, 1193182 / 2711 = 440 Hz, for half a second.
void pitch() {
    pc::printf("== pitch\n");
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0x4E);  // 5966: 200 Hz
    pc::outp(0x42, 0x17);
    const std::uint8_t speaker = pc::inp(0x61);
    pc::outp(0x61, static_cast<std::uint8_t>(speaker | 3));
    pc::countdown(140000);
    pc::outp(0x42, 0xF6);  // 4086: 292 Hz, waiting for the half-cycle's end
    pc::outp(0x42, 0x0F);
    pc::outp(0x61, speaker);  // gate low before it ends
    pc::outp(0x42, 0x97);  // 2711: 440 Hz, written with the gate low
    pc::outp(0x42, 0x0A);
    pc::outp(0x61, static_cast<std::uint8_t>(speaker | 3));
    pc::countdown(140000);
    pc::outp(0x61, speaker);
    pc::printf("sound.wav: 200 Hz for half a second, then 440 Hz for half a second\n");
}

}  // namespace

void pc_probe_main() {
    call(0x10, 0x0003);
    character_set();
    bios_data_area();
    colour_select();
    dots();
    identity();
    pitch();
}
