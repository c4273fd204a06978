// pc.h - the one interface through which the libraries and programs reach the PC.
//
// Everything a program of this family does to the machine goes through these
// calls: memory by segment:offset, byte and word port I/O, software interrupts
// with a register set, the console's formatted output, and the processor time
// that busy loops and arithmetic take. Behind them sits either the virtual PC
// of platform/ or, on a real PC, thin wrappers of the same names.
//
//   pc::poke(0xB800, offset, byte);             // video memory
//   pc::Registers in, out; in.ax.set_h(0x00); in.ax.set_l(4);
//   pc::int86(0x10, in, out);                    // set video mode 4
//   pc::printf("%d Kilobytes\n", kb);            // standard output
//
// Freestanding: fixed-width integers and <cstdarg> only.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace pc {

// A 16-bit register with its high and low bytes.
struct Reg {
    std::uint16_t x = 0;

    constexpr std::uint8_t h() const { return static_cast<std::uint8_t>(x >> 8); }
    constexpr std::uint8_t l() const { return static_cast<std::uint8_t>(x & 0xFF); }
    constexpr void set_h(std::uint8_t value) {
        x = static_cast<std::uint16_t>((x & 0x00FF) | (value << 8));
    }
    constexpr void set_l(std::uint8_t value) {
        x = static_cast<std::uint16_t>((x & 0xFF00) | value);
    }
};

// The registers a software interrupt takes and gives back, and the carry flag.
struct Registers {
    Reg ax, bx, cx, dx, si, di;
    std::uint16_t carry = 0;  // 0 or 1; meaningful in the output set only
};

// Raises software interrupt `number` with `in`; the service's answer lands in `out`.
void int86(std::uint8_t number, const Registers& in, Registers& out);

// Real-mode memory: the byte at segment * 16 + offset (20-bit addresses wrap at 1 MB).
std::uint8_t peek(std::uint16_t segment, std::uint16_t offset);
void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);

// Port I/O. A word output sends its low byte to `port` and its high byte to `port + 1`.
std::uint8_t inp(std::uint16_t port);
void outp(std::uint16_t port, std::uint8_t value);
void outpw(std::uint16_t port, std::uint16_t value);

// Processor time. A bare countdown loop of `iterations` taken LOOP instructions
// (0 runs none); on the virtual PC the clock advances in one step.
void countdown(std::uint32_t iterations);

// Work the 8088 does between port accesses, charged to the clock so that
// effects change pitch at the pace the PC did.
enum class Work : std::uint8_t {
    divide_32_by_16,    // DIV of DX:AX by a 16-bit register
    multiply_16_by_16,  // MUL giving DX:AX
    call_and_return,    // a near CALL and RET with a little argument set-up
    loop_step,          // one pass of a compiled loop: compare, branch, increment
    delay_unit_outer,   // the outer loop of one delay unit around its countdown
    random_step,        // add a constant to a word in memory and rotate it by three bits
    float_to_integer,   // an 8087 load of a single-precision value and a truncating store
};
void charge(Work work, std::uint32_t times = 1);

// Standard output: formats like std::printf and writes each byte through DOS
// character output (a line feed as CR LF, as text-mode output does), so it
// lands on the screen at the cursor. Returns the length of the formatted text.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int vprintf(const char* format, std::va_list args);

}  // namespace pc
