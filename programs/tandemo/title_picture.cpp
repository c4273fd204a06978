// The title emblem: cgademo's dove in flight with an olive twig, in this
// program's colours, with one line more: a tucked foot under the belly.
// White body and wings outlined in colour 15 with colour-8 feathers, two
// colour-8 leaves, a colour-9 eye; its glint is plotted in colour 7 and, as
// plot combines by exclusive-or here, shows 9 XOR 7 = 14.
#include <cstdint>

#include "graphics/display/pixels.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/rotated_ellipse.h"
#include "programs/tandemo/tandemo.h"

namespace {

constexpr std::int16_t outline = 15;
constexpr std::int16_t stroke = 8;
constexpr std::int16_t eye = 9;
constexpr std::int16_t glint = 7;

struct Line {
    std::int16_t row1, col1, row2, col2, colour;
};

constexpr Line dove_lines[] = {
    // The outline, clockwise from the beak's tip: head, back, tail, belly.
    {150, 252, 146, 241, outline}, {146, 241, 138, 233, outline}, {138, 233, 135, 223, outline},
    {135, 223, 139, 212, outline}, {139, 212, 147, 206, outline}, {157, 156, 158, 140, outline},
    {158, 140, 146, 108, outline}, {146, 108, 160, 103, outline}, {160, 103, 174, 110, outline},
    {174, 110, 170, 140, outline}, {170, 140, 177, 165, outline}, {177, 165, 176, 190, outline},
    {176, 190, 168, 212, outline}, {168, 212, 158, 230, outline}, {158, 230, 154, 243, outline},
    {154, 243, 150, 252, outline},
    // Around the near wing, rising from the nape, and the far wing behind it.
    {147, 206, 118, 208, outline}, {118, 208, 92, 196, outline}, {92, 196, 70, 172, outline},
    {70, 172, 86, 168, outline},   {86, 168, 104, 166, outline}, {157, 156, 120, 140, outline},
    {120, 140, 84, 124, outline},  {84, 124, 96, 146, outline},  {96, 146, 104, 166, outline},
    // The tucked foot, trailing back from the belly.
    {177, 178, 183, 172, outline},
    // Where the wings meet each other and the back: the near wing's trailing
    // edge, and the two wing roots.
    {104, 166, 124, 168, stroke}, {124, 168, 153, 178, stroke}, {147, 206, 153, 178, stroke},
    {153, 178, 157, 156, stroke},
    // Feathers of the near wing, the far wing and the tail.
    {132, 196, 100, 184, stroke}, {136, 188, 106, 176, stroke}, {140, 182, 116, 174, stroke},
    {110, 196, 84, 178, stroke},   {142, 158, 108, 146, stroke}, {130, 164, 102, 151, stroke},
    {160, 126, 150, 112, stroke},  {164, 128, 166, 112, stroke},
    // A feather line along the breast, and the twig from the beak.
    {170, 176, 164, 204, stroke},  {154, 236, 150, 240, stroke}, {153, 250, 163, 254, stroke},
    {163, 254, 170, 262, stroke},
};

static_assert(sizeof dove_lines / sizeof dove_lines[0] == 42, "the emblem has 42 lines");

}  // namespace

void title_picture() {
    for (const Line& l : dove_lines) draw_line(l.row1, l.col1, l.row2, l.col2, l.colour);
    // Solid body and wings.
    flood_fill(165, 170, outline, stroke);
    flood_fill(110, 190, outline, stroke);
    flood_fill(118, 152, outline, stroke);
    // Two olive leaves on the twig.
    draw_rotated_ellipse(158, 258, 42, 7, 3, stroke);
    flood_fill(158, 258, stroke, stroke);
    draw_rotated_ellipse(174, 257, 72, 4, 2, stroke);
    flood_fill(174, 257, stroke, stroke);
    // The eye and its glint.
    draw_ellipse(141, 226, 2, 1, 1, eye);
    flood_fill(141, 226, eye, eye);
    plot(141, 226, glint);
}
