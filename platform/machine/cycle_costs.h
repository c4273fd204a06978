// cycle_costs.h - what the virtual PC charges to the clock, in 8088 cycles.
//
// One table for every cost, so that the pace of busy loops, sound effects and
// drawing can be read and tuned in one place. The figures are typical 8088
// timings (instruction fetch included) rounded to what compiled code of the
// period spends; the sound effects' pitch changes depend on them.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace pc::cost {

// A taken LOOP instruction: one iteration of a bare countdown.
inline constexpr std::uint32_t countdown_iteration = 17;

// IN or OUT with its register set-up.
inline constexpr std::uint32_t port_access = 10;

// A read or write of video memory by a pixel routine, with the address
// arithmetic and table look-ups around it (about half a pixel's work).
inline constexpr std::uint32_t video_memory_access = fast::access_cycles;  // kept in pc.h for its inline path

// Entering and leaving a BIOS or DOS service (INT, IRET, register saves).
inline constexpr std::uint32_t interrupt_call = 120;

// The BIOS drawing one 8x8 character into the graphics screen.
inline constexpr std::uint32_t bios_graphics_character = 1500;

// The BIOS writing one character cell in a text mode.
inline constexpr std::uint32_t bios_text_character = 200;

// The BIOS writing or reading one dot in a graphics mode: the address and
// mask arithmetic and a read-modify-write of its byte.
inline constexpr std::uint32_t bios_dot = 250;

// What a BIOS or DOS service costs beyond entering and leaving it. The
// characters, dots and bell are charged as they are drawn or sounded (above),
// and a service that only moves a word or two between registers and the BIOS
// data area costs nothing more; the rest, roughly as the IBM BIOS and DOS 2
// take them on the 8088 (DOS's figures include its own dispatch and the
// divisions that turn the tick count into a time of day).
constexpr std::uint32_t service(std::uint8_t interrupt, std::uint8_t function) {
    switch (interrupt) {
        case 0x16:
            if (function == 0x01) return 90;  // look at the buffer with interrupts off
            if (function == 0x02) return 30;
            return 0;
        case 0x1A: return 60;
        case 0x21:
            switch (function) {
                case 0x02: case 0x08: return 0;   // with the console's own costs
                case 0x01: case 0x06: case 0x07: case 0x0B: case 0x0C: return 400;  // through the console driver
                case 0x09: return 300;            // and each character as 02h
                case 0x2A: case 0x2B: return 1200;  // the day count into a date and back
                case 0x2C: case 0x2D: return 1500;  // ticks into hours to hundredths and back
                case 0x30: return 150;
                case 0x4C: return 2000;           // closing the program's files, freeing its memory
                default: return 150;              // looked up and refused
            }
        default: return 0;
    }
}

// Work charged by the libraries between port accesses.
constexpr std::uint32_t of(Work work) {
    switch (work) {
        case Work::divide_32_by_16: return 150;
        case Work::multiply_16_by_16: return 120;
        case Work::call_and_return: return 40;
        case Work::loop_step: return 20;
        case Work::delay_unit_outer: return 30;
        case Work::random_step: return 40;
        case Work::float_to_integer: return 200;
    }
    return 0;
}

}  // namespace pc::cost
