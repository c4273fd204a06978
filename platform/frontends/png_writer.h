// png_writer.h - writes an RGB picture as a PNG file (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Writes `pixels` (0xRRGGBB, row by row) as an 8-bit RGB PNG. Throws
// std::runtime_error naming the file when it cannot be written completely.
void write_png(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace pc
