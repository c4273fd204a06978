// The Tandy 1000 pixel layer: mode 9's 32 KB at B800h, two 4-bit pixels a byte.
//
// Row r lies in bank r mod 4 (2000h bytes each), 160 bytes a row; the even
// column of a byte is its high nibble, the odd column its low nibble. The
// three tables are indexed by the column's parity. write_pixel replaces the
// pixel; plot combines a non-zero colour with it by exclusive-or and clears
// it with colour 0. Offsets are 16-bit and reach the machine only through
// pc::peek and pc::poke, so an off-screen coordinate stays in emulated memory.
#include <cstdint>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"
#include "pc/pc.h"

namespace {

constexpr std::uint16_t video_segment = 0xB800;

constexpr std::uint8_t clear_masks[2] = {0x0F, 0xF0};  // keeps the byte's other pixel
constexpr std::uint8_t pixel_masks[2] = {0xF0, 0x0F};  // selects this pixel
constexpr std::uint8_t colour_bits[32] = {
    // even column: colour k in the high nibble
    0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0,
    // odd column: colour k in the low nibble
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
};

// Bank from the row's two low bits; the row within the bank from the row's
// low byte divided by 4 (the high byte kept, as the PC's byte division left
// it); 160 x q built as (16q + 64q) x 2. All in 16 bits.
std::uint16_t byte_offset(std::int16_t row, std::int16_t column) {
    const std::uint16_t r = static_cast<std::uint16_t>(row);
    std::uint16_t bank = 0;
    if (r & 1) bank = static_cast<std::uint16_t>(bank + 0x2000);
    if (r & 2) bank = static_cast<std::uint16_t>(bank + 0x4000);
    const std::uint16_t q = static_cast<std::uint16_t>((r & 0xFF00) + ((r & 0x00FF) >> 2));
    const std::uint16_t line = static_cast<std::uint16_t>(static_cast<std::uint16_t>((q << 4) + (q << 6)) << 1);
    return static_cast<std::uint16_t>(bank + line + (static_cast<std::uint16_t>(column) >> 1));
}

std::uint16_t parity(std::int16_t column) { return static_cast<std::uint16_t>(column) & 1; }

// A colour above 15 is outside the contract; it indexes on into the table's
// other half as the PC did, and wraps within the table instead of past it.
std::uint8_t colour_byte(std::uint16_t p, std::uint16_t colour) {
    return colour_bits[(p * 16u + colour) & 31u];
}

std::uint16_t load(std::int16_t row, std::int16_t column) {
    const std::uint16_t offset = byte_offset(row, column);
    const std::uint16_t p = parity(column);
    std::uint16_t value = pc::peek(video_segment, offset) & pixel_masks[p];
    if (p == 0) value = static_cast<std::uint16_t>(value >> 4);
    return value & 0x0F;
}

}  // namespace

void plot(std::int16_t row, std::int16_t column, std::int16_t colour) {
    const std::uint16_t offset = byte_offset(row, column);
    const std::uint16_t p = parity(column);
    const std::uint8_t byte = pc::peek(video_segment, offset);
    const std::uint16_t k = static_cast<std::uint16_t>(colour);
    const std::uint8_t result = k == 0 ? static_cast<std::uint8_t>(byte & clear_masks[p])
                                       : static_cast<std::uint8_t>(byte ^ colour_byte(p, k));
    pc::poke(video_segment, offset, result);
}

std::uint16_t read_pixel(std::int16_t row, std::int16_t column) { return load(row, column); }

void write_pixel(std::int16_t row, std::int16_t column) {
    const std::uint16_t offset = byte_offset(row, column);
    const std::uint16_t p = parity(column);
    const std::uint8_t byte = pc::peek(video_segment, offset);
    pc::poke(video_segment, offset,
             static_cast<std::uint8_t>((byte & clear_masks[p]) | colour_byte(p, DrawState.current_colour)));
}

std::uint16_t fetch_pixel(std::int16_t row, std::int16_t column) { return load(row, column); }
