// pc.h on real-mode DOS: memory through a segment register, the processor's
// own port instructions and INT, a countdown of real LOOP instructions, and
// console output through DOS. The processor pays its own time, so charge()
// does nothing. Built twice: plainly, and with TALVANE_DOS_CAPTURE=1 for the
// capture variant, which hands interrupts and colour-select writes to
// capture.cpp first.
#include "pc/pc.h"

#include "capture.h"
#include "real_mode.h"
#include "text_format.h"

namespace pc {

namespace {

// In the 16-colour modes (8 and 9) the Tandy 1000's BIOS sets the background
// of int 10h AH=0Bh BH=0 in palette register 0 as well as in the border.
// Some BIOSes set only the border and leave colour 0 black (DOSBox 0.74's
// does), so the register is set once more through AX=1000h: the same colour
// where the BIOS has already done it.
bool sets_background(std::uint8_t number, const Registers& in) {
    return number == 0x10 && in.ax.h() == 0x0B && in.bx.h() == 0x00;
}

void complete_background(std::uint8_t colour) {
    const auto mode = static_cast<std::uint8_t>(dos::far_read(0x0040, 0x0049) & 0x7F);
    if (mode != 8 && mode != 9) return;
    Registers palette, unused;
    palette.ax.x = 0x1000;
    palette.bx.set_l(0);
    palette.bx.set_h(static_cast<std::uint8_t>(colour & 0x0F));
    dos::raise_interrupt(0x10, palette, unused);
}

}  // namespace

void int86(std::uint8_t number, const Registers& in, Registers& out) {
    const bool background = sets_background(number, in);
    const std::uint8_t colour = in.bx.l();  // read first: `out` may be `in`
#if TALVANE_DOS_CAPTURE
    dos::captured_interrupt(number, in, out);
#else
    dos::raise_interrupt(number, in, out);
#endif
    if (background) complete_background(colour);
}

std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) { return dos::far_read(segment, offset); }

void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    dos::far_write(segment, offset, value);
}

std::uint8_t inp(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void outp(std::uint16_t port, std::uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
#if TALVANE_DOS_CAPTURE
    dos::port_written(port, value);
#endif
}

// OUT DX, AX: the low byte goes to the port, the high byte to the next one.
void outpw(std::uint16_t port, std::uint16_t value) {
    asm volatile("outw %0, %w1" : : "a"(value), "Nd"(port));
#if TALVANE_DOS_CAPTURE
    dos::port_written(port, static_cast<std::uint8_t>(value & 0xFF));
#endif
}

void countdown(std::uint32_t iterations) {
    if (iterations == 0) return;
    asm volatile("1:\n\taddr32 loop 1b" : "+c"(iterations));
}

void charge(Work, std::uint32_t) {}

namespace {

// Standard output is in text mode: each line feed goes out as CR LF.
void put_console(char byte, void*) {
    auto put = [](std::uint8_t character) {
        Registers in, out;
        in.ax.set_h(0x02);
        in.dx.set_l(character);
        int86(0x21, in, out);
    };
    if (byte == '\n') put('\r');
    put(static_cast<std::uint8_t>(byte));
}

}  // namespace

int vprintf(const char* format, std::va_list args) { return dos::format_text(put_console, nullptr, format, args); }

int printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int length = vprintf(format, args);
    va_end(args);
    return length;
}

}  // namespace pc
