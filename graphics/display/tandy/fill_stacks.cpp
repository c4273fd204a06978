// The Tandy build's fill stack: one 2048-byte area shared by flood_fill and
// stroke_fill. Neither fill calls the other and stroke_fill runs only inside
// draw_stroke_char, so they never hold entries at the same time.
#include "graphics/draw/fill_stack.h"

namespace {
FillStack shared_area{};
}  // namespace

FillStack& flood_fill_stack() { return shared_area; }
FillStack& stroke_fill_stack() { return shared_area; }
