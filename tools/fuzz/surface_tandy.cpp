// The Tandy build's own operations and facts, for the harness.
#include "graphics/display/tandy/stroke_char.h"
#include "tools/fuzz/operations.h"

namespace fuzz::build {

const char* const name = "tandy";
const bool tandy = true;
const bool shared_fill_stack = true;
const std::uint16_t highest_colour = 15;

namespace {

const Operation surface_operations[] = {
    {"draw_stroke_char", 0,
     [](Arguments& a) {
         const auto ch = a.i16(), r = a.i16(), c = a.i16(), h = a.i16(), v = a.i16(), k = a.i16(), f = a.i16();
         draw_stroke_char(ch, r, c, h, v, k, f);
     }},
};

}  // namespace

std::span<const Operation> operations() { return surface_operations; }

// Mode 9: four banks of 160-byte rows, two pixels a byte.
std::size_t pixel_byte(std::int16_t row, std::int16_t column) {
    return static_cast<std::size_t>((row & 3) * 0x2000u + (row / 4) * 160u + column / 2u);
}

}  // namespace fuzz::build
