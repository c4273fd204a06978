// The CGA build's own operations and facts, for the harness.
#include "graphics/display/cga/palette.h"
#include "graphics/display/cga/stroke_char.h"
#include "tools/fuzz/operations.h"

namespace fuzz::build {

const char* const name = "cga";
const bool tandy = false;
const bool shared_fill_stack = false;
const std::uint16_t highest_colour = 3;

namespace {

const Operation surface_operations[] = {
    {"set_palette", 0,
     [](Arguments& a) { const auto s = a.i16(), m = a.i16(), b = a.i16(); set_palette(s, m, b); }},
    {"draw_stroke_char", 0,
     [](Arguments& a) {
         const auto ch = a.i16(), c = a.i16(), r = a.i16(), h = a.i16(), v = a.i16(), k = a.i16(), f = a.i16();
         draw_stroke_char(ch, c, r, h, v, k, f);
     }},
};

}  // namespace

std::span<const Operation> operations() { return surface_operations; }

// Mode 4: two banks of 80-byte rows, four pixels a byte.
std::size_t pixel_byte(std::int16_t row, std::int16_t column) {
    return static_cast<std::size_t>((row & 1) * 0x2000u + (row / 2) * 80u + column / 4u);
}

}  // namespace fuzz::build
