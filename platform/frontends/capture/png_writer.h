// png_writer.h - writes pictures as PNG files (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct PackedPicture;

// Writes `pixels` (0xRRGGBB, row by row) as an 8-bit RGB PNG. Throws
// std::runtime_error naming the file when it cannot be written completely.
void write_png(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

// Writes a picture of at most 16 colours as a 4-bit palette PNG: `rows` holds
// `height` rows of (width + 1) / 2 bytes, two pixels a byte with the left one
// in the high half, each a number into `palette` (0xRRGGBB, `colours`
// entries). Throws like write_png.
void write_palette_png(const std::string& path, int width, int height, const std::uint8_t* rows,
                       const std::uint32_t* palette, int colours);

// Writes a picture packed by pack_picture (packed_picture.h) as it is: its
// compressed rows become the file's image data unchanged. Throws like write_png.
void write_packed_png(const std::string& path, const PackedPicture& picture);

}  // namespace pc
