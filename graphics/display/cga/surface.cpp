// The CGA pixel layer: mode 4's 16 KB at B800h, four 2-bit pixels a byte.
//
// Even rows lie in the first 8 KB bank, odd rows in the second, 80 bytes a
// row; the leftmost pixel of a byte is in bits 7-6. Offsets are 16-bit and
// reach the machine only through pc::peek and pc::poke, so an off-screen
// coordinate lands in the buffer's unused bytes or its mirror, never outside.
#include <cstdint>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"
#include "pc/pc.h"

namespace {

constexpr std::uint16_t video_segment = 0xB800;

constexpr std::uint8_t clear_masks[4] = {0x3F, 0xCF, 0xF3, 0xFC};
constexpr std::uint8_t pixel_masks[4] = {0xC0, 0x30, 0x0C, 0x03};
constexpr std::uint8_t colour_bits[16] = {
    0x00, 0x40, 0x80, 0xC0,  // position 0: bits 7-6
    0x00, 0x10, 0x20, 0x30,  // position 1: bits 5-4
    0x00, 0x04, 0x08, 0x0C,  // position 2: bits 3-2
    0x00, 0x01, 0x02, 0x03,  // position 3: bits 1-0
};

std::uint16_t byte_offset(std::int16_t row, std::int16_t column) {
    const std::uint16_t bank = (row & 1) ? 0x2000 : 0;
    const std::uint16_t line = static_cast<std::uint16_t>((row / 2) * 80);
    return static_cast<std::uint16_t>(bank + line + static_cast<std::uint16_t>(column) / 4);
}

// A colour above 3 is outside the contract; it indexes on into the table's
// following rows as the PC did, and wraps within the table instead of past it.
std::uint8_t colour_byte(std::uint16_t position, std::uint16_t colour) {
    return colour_bits[(position * 4u + colour) & 15u];
}

void store(std::int16_t row, std::int16_t column, std::uint16_t colour) {
    const std::uint16_t offset = byte_offset(row, column);
    const std::uint16_t p = static_cast<std::uint16_t>(column) & 3;
    const std::uint8_t byte = pc::peek(video_segment, offset);
    pc::poke(video_segment, offset, static_cast<std::uint8_t>((byte & clear_masks[p]) | colour_byte(p, colour)));
}

std::uint16_t load(std::int16_t row, std::int16_t column) {
    const std::uint16_t offset = byte_offset(row, column);
    const std::uint16_t p = static_cast<std::uint16_t>(column) & 3;
    const std::uint8_t masked = pc::peek(video_segment, offset) & pixel_masks[p];
    // Rotate left by 2 (p + 1) bits: brings the pixel's two bits to the bottom.
    const unsigned shift = 2u * (p + 1u);
    const std::uint8_t rotated = static_cast<std::uint8_t>((masked << shift) | (masked >> (8u - shift)));
    return rotated & 3;
}

}  // namespace

void plot(std::int16_t row, std::int16_t column, std::int16_t colour) {
    store(row, column, static_cast<std::uint16_t>(colour));
}

std::uint16_t read_pixel(std::int16_t row, std::int16_t column) { return load(row, column); }

void write_pixel(std::int16_t row, std::int16_t column) { store(row, column, DrawState.current_colour); }

std::uint16_t fetch_pixel(std::int16_t row, std::int16_t column) { return load(row, column); }
