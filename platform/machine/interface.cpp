// The pc:: interface of pc/pc.h, acting on the installed virtual PC.
#include <cstdio>
#include <vector>

#include "machine/cycle_costs.h"
#include "machine/machine.h"
#include "pc/pc.h"

namespace pc {

namespace {
// The sum can pass 1 MB: FFFF:0010 gives 100000h, which read_memory and write_memory mask back to
// address 0.
std::uint32_t physical(std::uint16_t segment, std::uint16_t offset) {
    return (static_cast<std::uint32_t>(segment) << 4) + offset;
}
}  // namespace

void int86(std::uint8_t number, const Registers& in, Registers& out) {
    current_machine().interrupt(number, in, out);
}

namespace {
std::uint8_t no_buffer[1];
}  // namespace

// With no machine installed every access takes the slow path, which says so.
fast::VideoWindow fast::video{no_buffer, 0, 0, 0};

// This zeroes the cycle count kept in the block too, so install() first moves the outgoing
// machine's count back into its own clock.
void fast::uninstall() { video = {no_buffer, 0, 0, 0}; }

std::uint8_t peek_slow(std::uint16_t segment, std::uint16_t offset) {
    return current_machine().read_memory(physical(segment, offset));
}

void poke_slow(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    current_machine().write_memory(physical(segment, offset), value);
}

#if defined(TALVANE_PC_CALLS)
std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) {
    const std::int32_t slot = fast::video_slot(segment, offset);
    // A negative slot means the inline path can't serve the address; the slow path charges the
    // clock and polls the frontend itself.
    return slot < 0 ? peek_slow(segment, offset) : fast::video.buffer[slot];
}

void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    const std::int32_t slot = fast::video_slot(segment, offset);
    if (slot < 0) {
        poke_slow(segment, offset, value);
    } else {
        fast::video.buffer[slot] = value;
    }
}
#endif

std::uint8_t inp(std::uint16_t port) { return current_machine().port_in(port); }

void outp(std::uint16_t port, std::uint8_t value) { current_machine().port_out(port, value); }

// Low byte first, then the high byte to the next port: outpw(0x3D8, 0x3029) sets mode control to
// 29h and colour select to 30h, charging two port accesses.
void outpw(std::uint16_t port, std::uint16_t value) {
    Machine& machine = current_machine();
    machine.port_out(port, static_cast<std::uint8_t>(value & 0xFF));
    machine.port_out(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

void countdown(std::uint32_t iterations) {
    // Widened before multiplying, since 17 cycles an iteration can overflow 32 bits.
    current_machine().spend(static_cast<std::uint64_t>(iterations) * cost::countdown_iteration);
}

// Unlike countdown, this only moves the clock; a stop request or a due frontend call waits for a
// later access, interrupt or busy wait.
void charge(Work work, std::uint32_t times) {
    current_machine().clock.advance(static_cast<std::uint64_t>(cost::of(work)) * times);
}

int vprintf(const char* format, std::va_list args) {
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return length;
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    // Standard output is in text mode: each line feed goes out as CR LF.
    auto put = [](std::uint8_t byte) {
        // DOS function 02h takes the character in DL; each byte pays for its own interrupt, and a
        // pending stop can throw between bytes.
        Registers in, out;
        in.ax.set_h(0x02);
        in.dx.set_l(byte);
        int86(0x21, in, out);
    };
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {  // the text, not its terminating zero
        if (text[i] == '\n') put('\r');
        put(static_cast<std::uint8_t>(text[i]));
    }
    // Added carriage returns aren't counted: "a\n" sends three bytes and returns 2.
    return length;
}

int printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int result = vprintf(format, args);
    va_end(args);
    return result;
}

}  // namespace pc
