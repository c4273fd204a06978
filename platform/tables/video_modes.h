// video_modes.h - the screen modes the video BIOS knows, and their geometry.
#pragma once

#include <cstdint>

#include "pc/launch.h"  // VideoKind

namespace pc {

enum class ModeKind : std::uint8_t { text, graphics_4_colour, graphics_2_colour, graphics_16_colour };

struct ModeInfo {
    ModeKind kind;
    std::uint8_t columns;     // text columns (character cells across)
    std::uint16_t page_size;  // bytes per display page in text modes
    std::uint8_t pages;
};

// Geometry of `mode` on `adapter`; false when the adapter has no such mode.
bool mode_info(VideoKind adapter, std::uint8_t mode, ModeInfo& info);

inline bool is_graphics(ModeKind kind) { return kind != ModeKind::text; }

}  // namespace pc
