// The CGA build's fill stacks: flood_fill and stroke_fill each have their own
// area, so a stroke character may fill while nothing else is pending.
#include "graphics/draw/fill_stack.h"

namespace {
FillStack flood_area{};
FillStack stroke_area{};
}  // namespace

FillStack& flood_fill_stack() { return flood_area; }
FillStack& stroke_fill_stack() { return stroke_area; }
