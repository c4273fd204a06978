// beam.h - where the colour display's beam is at a moment of the virtual clock.
//
// The CGA and the Tandy 1000 draw a frame of 262 lines of 912 dot clocks at
// 14.31818 MHz, 59.92 frames a second. The 8088's clock is the dot clock
// divided by 3, so a line takes 304 processor cycles and a frame 79,648.
// Cycle 0 of the virtual clock is the start of frame 0: the beam at the left
// end of the first displayed line. Of each line the first 640 dots are shown,
// of each frame the first 200 lines; vertical retrace (the CRT controller's
// sync, 16 lines long) starts at line 224, as the BIOS's 6845 settings put it.
//
//   const pc::BeamPosition beam = pc::beam_at(machine.clock.cycles());
//   if (beam.vertical_retrace) ...                  // what bit 3 of 3DAh says
//   std::uint64_t start = pc::frame_start(beam.frame + 1);  // the next frame's first cycle
#pragma once

#include <cstdint>

#include "tables/clock.h"

namespace pc {

namespace beam {
inline constexpr std::uint32_t dots_per_cycle = 3;  // 14.31818 MHz dots, 4.77 MHz processor
inline constexpr std::uint32_t dots_per_line = 912;
inline constexpr std::uint32_t lines_per_frame = 262;
inline constexpr std::uint32_t displayed_dots = 640;
inline constexpr std::uint32_t displayed_lines = 200;
inline constexpr std::uint32_t retrace_first_line = 224;
inline constexpr std::uint32_t retrace_lines = 16;

inline constexpr std::uint64_t cycles_per_line = dots_per_line / dots_per_cycle;  // 304
inline constexpr std::uint64_t cycles_per_frame = cycles_per_line * lines_per_frame;  // 79,648
inline constexpr double frames_per_second = cpu_hz / static_cast<double>(cycles_per_frame);  // 59.92
}  // namespace beam

struct BeamPosition {
    std::uint64_t frame;     // frames begun since cycle 0, counted from 0
    std::uint32_t line;      // 0 to 261 within the frame
    std::uint32_t dot;       // 0 to 911 within the line (where within its 3 dots the cycle begins)
    bool displaying;         // inside the 640 x 200 shown: neither retrace nor border
    bool vertical_retrace;   // lines 224 to 239
};

constexpr BeamPosition beam_at(std::uint64_t cycle) {
    const std::uint64_t in_frame = cycle % beam::cycles_per_frame;
    const auto line = static_cast<std::uint32_t>(in_frame / beam::cycles_per_line);
    const auto dot = static_cast<std::uint32_t>(in_frame % beam::cycles_per_line) * beam::dots_per_cycle;
    return {cycle / beam::cycles_per_frame, line, dot,
            line < beam::displayed_lines && dot < beam::displayed_dots,
            line - beam::retrace_first_line < beam::retrace_lines};
}

// The first cycle of frame `frame`.
constexpr std::uint64_t frame_start(std::uint64_t frame) { return frame * beam::cycles_per_frame; }

}  // namespace pc
