// rom_font.h - the PC's 8 x 8 character set, code page 437, all 256 codes.
//
// rom_font_8x8[c] is the glyph of code c: 8 bytes, the top row first, bit 7
// the leftmost column, a set bit a dot. The machine copies codes 0-127 into
// ROM at F000:FA6Eh (the table the BIOS draws graphics-mode text from) and
// codes 128-255 into the upper table; text modes draw all 256 from it.
// The glyphs are kept as text pictures in rom_font.cpp.
#pragma once

#include <cstdint>

namespace pc {

extern const std::uint8_t rom_font_8x8[256][8];

}  // namespace pc
