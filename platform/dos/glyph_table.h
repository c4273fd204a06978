// glyph_table.h - the virtual PC's 8 x 8 character set in the capture variant.
//
// The DOS build compiles the virtual PC's own table source into the capture
// variant (see CMakeLists.txt), so that DOSBox can be given the very glyphs
// the virtual PC draws with: 256 codes, 8 bytes each, top row first.
#pragma once

#include <cstdint>

namespace pc {

extern const std::uint8_t rom_font_8x8[256][8];

}  // namespace pc
