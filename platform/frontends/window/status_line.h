// status_line.h - the line of text under the window's picture, and its icon.
//
// The window says what happens (finished, paused, a screenshot saved, the
// sound off) on a line of its own under the PC's screen, drawn with the PC's
// own 8 x 8 ROM font, so that it reads the same with or without a window
// manager to show the title. The text is plain ASCII; window_layout.h says
// where the line goes and how large.
//
//   const std::string line = status_text("paused", "volume 80%", layout.columns);
//   std::vector<std::uint32_t> pixels;
//   draw_status_text(line, pixels);   // line.size() * 8 x 8 pixels, 0xRRGGBB
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// `left` from the first column and `right` ending at the last, two spaces
// at least between them; the left part is cut short ("...") where both do
// not fit, then the right one.
std::string status_text(const std::string& left, const std::string& right, int columns);

// A path cut to at most `longest` characters, its start given up first ("...").
std::string shortened_path(const std::string& path, std::size_t longest);

// The characters of `line` in the ROM font, ink on paper.
void draw_status_text(const std::string& line, std::vector<std::uint32_t>& pixels);

// The window's icon: the ROM font's double note (code 0Eh) enlarged three
// times, cyan on black, icon_size pixels square, 0xAARRGGBB.
inline constexpr int icon_size = 32;
inline constexpr int icon_scale = 3;
inline constexpr std::uint8_t icon_glyph = 0x0E;
inline constexpr std::uint32_t icon_ink = 0xFF55FFFF;
inline constexpr std::uint32_t icon_paper = 0xFF000000;
std::vector<std::uint32_t> window_icon();

}  // namespace pc
