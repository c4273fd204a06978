#include "programs/common/dove.h"

#include "graphics/display/pixels.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/rotated_ellipse.h"

namespace {

struct Segment {
    std::int16_t row1, col1, row2, col2;
};

// The outline, clockwise from the beak's tip: head, back, tail, belly; then
// around the near wing, rising from the nape, and the far wing behind it.
constexpr Segment outline_lines[] = {
    {150, 252, 146, 241}, {146, 241, 138, 233}, {138, 233, 135, 223}, {135, 223, 139, 212},
    {139, 212, 147, 206}, {157, 156, 158, 140}, {158, 140, 146, 108}, {146, 108, 160, 103},
    {160, 103, 174, 110}, {174, 110, 170, 140}, {170, 140, 177, 165}, {177, 165, 176, 190},
    {176, 190, 168, 212}, {168, 212, 158, 230}, {158, 230, 154, 243}, {154, 243, 150, 252},
    {147, 206, 118, 208}, {118, 208, 92, 196},  {92, 196, 70, 172},   {70, 172, 86, 168},
    {86, 168, 104, 166},  {157, 156, 120, 140}, {120, 140, 84, 124},  {84, 124, 96, 146},
    {96, 146, 104, 166},
};

// The tucked foot, trailing back from the belly.
constexpr Segment foot_line = {177, 178, 183, 172};

// Where the wings meet each other and the back (the near wing's trailing
// edge, the two wing roots); the feathers of the near wing, the far wing and
// the tail; a feather line along the breast, and the twig from the beak.
constexpr Segment stroke_lines[] = {
    {104, 166, 124, 168}, {124, 168, 153, 178}, {147, 206, 153, 178}, {153, 178, 157, 156},
    {132, 196, 100, 184}, {136, 188, 106, 176}, {140, 182, 116, 174}, {110, 196, 84, 178},
    {142, 158, 108, 146}, {130, 164, 102, 151}, {160, 126, 150, 112}, {164, 128, 166, 112},
    {170, 176, 164, 204}, {154, 236, 150, 240}, {153, 250, 163, 254}, {163, 254, 170, 262},
};

static_assert(sizeof outline_lines / sizeof outline_lines[0] + sizeof stroke_lines / sizeof stroke_lines[0] == 41,
              "the emblem has 41 lines, 42 with the foot");

void draw(const Segment& s, std::int16_t colour) { draw_line(s.row1, s.col1, s.row2, s.col2, colour); }

}  // namespace

void draw_dove(const DoveColours& colours) {
    for (const Segment& s : outline_lines) draw(s, colours.outline);
    if (colours.foot) draw(foot_line, colours.outline);
    for (const Segment& s : stroke_lines) draw(s, colours.stroke);
    // Solid body and wings.
    flood_fill(165, 170, colours.outline, colours.stroke);
    flood_fill(110, 190, colours.outline, colours.stroke);
    flood_fill(118, 152, colours.outline, colours.stroke);
    // Two olive leaves on the twig.
    draw_rotated_ellipse(158, 258, 42, 7, 3, colours.stroke);
    flood_fill(158, 258, colours.stroke, colours.stroke);
    draw_rotated_ellipse(174, 257, 72, 4, 2, colours.stroke);
    flood_fill(174, 257, colours.stroke, colours.stroke);
    // The eye and its glint.
    draw_ellipse(141, 226, 2, 1, 1, colours.eye);
    flood_fill(141, 226, colours.eye, colours.eye);
    plot(141, 226, colours.glint);
}
