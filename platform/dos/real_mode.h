// real_mode.h - the DOS platform's own way to the machine, below pc.h.
//
// raise_interrupt() executes INT n with the register set and nothing else in
// between; pc::int86 is built on it (and the capture variant puts its own
// handling in front). far_read/far_write reach any segment through FS, which
// the compiled code never uses; DS, ES and SS stay the program's one segment.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace pc::dos {

// Raises one of the interrupts the programs use (10h 11h 12h 16h 17h 1Ah 21h);
// any other number is not raised and comes back with the carry flag set.
void raise_interrupt(std::uint8_t number, const Registers& in, Registers& out);

inline std::uint8_t far_read(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
    return value;
}

inline void far_write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "q"(value)
                 : "memory");
}

// The program's segment (CS = DS = ES = SS in a .COM program).
inline std::uint16_t program_segment() {
    std::uint16_t segment;
    asm("movw %%ds, %0" : "=r"(segment));
    return segment;
}

// The offset of an object of the program within its segment.
inline std::uint16_t offset_of(const void* object) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace pc::dos
