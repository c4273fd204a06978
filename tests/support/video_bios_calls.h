// video_bios_calls.h - the video BIOS (int 10h) called as a program calls it,
// for the tests of the machine's video services; any other interrupt the same way.
//
//   set_mode(4); move_cursor(5, 7);
//   EXPECT_EQ(call_video(0x0300).dx.x, 0x0507);
#pragma once

#include <cstdint>

#include "pc/pc.h"

// Any software interrupt with AX..DX set, as a program raises it.
inline pc::Registers call_interrupt(std::uint8_t number, std::uint16_t ax, std::uint16_t bx = 0,
                                    std::uint16_t cx = 0, std::uint16_t dx = 0) {
    pc::Registers in, out;
    in.ax.x = ax;
    in.bx.x = bx;
    in.cx.x = cx;
    in.dx.x = dx;
    pc::int86(number, in, out);
    return out;
}

inline pc::Registers call_video(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                                std::uint16_t dx = 0) {
    return call_interrupt(0x10, ax, bx, cx, dx);
}

inline void set_mode(std::uint8_t mode) { call_video(mode); }

inline void move_cursor(std::uint8_t row, std::uint8_t column) {
    call_video(0x0200, 0, 0, static_cast<std::uint16_t>(row << 8 | column));
}
