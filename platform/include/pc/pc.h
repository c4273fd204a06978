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

// The registers a software interrupt takes and gives back, and the carry and
// zero flags. `ds` is the segment of a DS:DX argument (int 21h AH=09h's
// string); 0 leaves DS as it is (on DOS, the program's own segment).
struct Registers {
    Reg ax, bx, cx, dx, si, di;
    std::uint16_t ds = 0;
    std::uint16_t carry = 0;  // 0 or 1; meaningful in the output set only
    std::uint16_t zero = 0;   // 0 or 1, likewise (int 16h AH=01h: 1 when no key waits)
};

// Raises software interrupt `number` with `in`; the service's answer lands in `out`.
void int86(std::uint8_t number, const Registers& in, Registers& out);

// Real-mode memory: the byte at segment * 16 + offset (20-bit addresses wrap at 1 MB).
#if defined(TALVANE_DOS)
std::uint8_t peek(std::uint16_t segment, std::uint16_t offset);
void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
#else
// On the virtual PC a video memory access between two polls of the frontend
// is a store and a clock step, inline; everything else (other memory, the
// poll, a stop request, no machine installed) goes through the machine.
namespace fast {
struct VideoWindow {
    std::uint8_t* buffer;      // the installed machine's video buffer
    std::uint32_t mask;        // its size - 1 (the CGA's 16 KB repeats through the window)
    std::uint64_t cycles;      // the installed machine's clock, kept here while it is installed
    std::uint64_t slow_from;   // an access reaching this cycle takes the machine's path (0 with no machine)
};
extern VideoWindow video;

inline constexpr std::uint32_t window_base = 0xB8000;
inline constexpr std::uint32_t window_size = 0x8000;
// What a pixel routine's access to video memory costs, with the address
// arithmetic and table look-ups around it (about half a pixel's work).
inline constexpr std::uint32_t access_cycles = 40;

// The offset into the video buffer, or -1 when this access must take the slow path.
inline std::int32_t video_slot(std::uint16_t segment, std::uint16_t offset) {
    const std::uint32_t address = ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFFu;
    if (address - window_base >= window_size) return -1;
    const std::uint64_t reached = video.cycles + access_cycles;
    // Stop requests lower slow_from from a signal handler or another thread.
    if (reached >= __atomic_load_n(&video.slow_from, __ATOMIC_RELAXED)) return -1;
    video.cycles = reached;
    return static_cast<std::int32_t>((address - window_base) & video.mask);
}
}  // namespace fast

std::uint8_t peek_slow(std::uint16_t segment, std::uint16_t offset);
void poke_slow(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);

#if defined(TALVANE_PC_CALLS)
// Every access a call into the virtual PC (the fuzzer's build, whose
// comparison tracing would otherwise land on the inline path in every caller).
std::uint8_t peek(std::uint16_t segment, std::uint16_t offset);
void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
#else
inline std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) {
    const std::int32_t slot = fast::video_slot(segment, offset);
    if (slot < 0) return peek_slow(segment, offset);
    return fast::video.buffer[slot];
}

inline void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    const std::int32_t slot = fast::video_slot(segment, offset);
    if (slot < 0) {
        poke_slow(segment, offset, value);
        return;
    }
    fast::video.buffer[slot] = value;
}
#endif
#endif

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
