// The picture pages: primitives, ellipses and the turtle.
#include "graphics/display/pixels.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/rotated_ellipse.h"
#include "graphics/sound/tones.h"
#include "graphics/turtle/turtle.h"
#include "programs/common/turtle_moves.h"
#include "programs/tandemo/tandemo.h"

namespace {

// Two triangles meeting at the centre, a hexagon around them (its sixth side
// is 97 long and the R 72, F 5 after it closes the gap) and a pentagon
// between; colour 0 strokes move the turtle over the background.
constexpr TurtleMove turtle_steps[] = {
    R(150), C(14), F(50),  D(300), R(120), F(50),  D(300), R(120), F(100), D(300), L(120), F(50),
    D(300), L(120), F(50), R(180), F(50),  C(0),   F(50),  R(120), C(14),  D(300), F(100), R(60),
    D(300), F(100), R(60), D(300), F(100), R(60),  D(300), F(100), R(60),  D(300), F(100), R(60),
    D(300), F(97),  R(72), F(5),   C(0),   F(48),  R(96),  L(72),  C(4),   F(90),  R(72),  F(90),
    R(72),  F(90),  R(72), F(90),  R(73),  F(90),  C(0),
};

}  // namespace

void primitives_page() {
    // 21 dots in colours 0-15 and 0-4; the two of colour 0 do not show.
    for (std::int16_t i = 0; i <= 20; ++i) plot(20, static_cast<std::int16_t>(10 + 2 * i), i % 16);
    draw_rectangle(50, 20, 80, 50, 15);
    draw_filled_box(54, 24, 76, 46, 4);
    draw_bordered_box(50, 80, 80, 110, 12, 14);
    draw_double_box(50, 140, 80, 170, 13, 9);
    draw_ellipse(65, 240, 50, 1, 1, 13);
    flood_fill(65, 240, 4, 13);
    draw_line(120, 20, 190, 300, 14);
    draw_line(190, 20, 120, 300, 12);
    draw_line(155, 20, 155, 300, 4);
    draw_line(120, 20, 120, 300, 5);
    draw_line(190, 20, 190, 300, 15);
}

void ellipse_page() {
    // Four orbits around the centre.
    draw_rotated_ellipse(100, 160, 0, 50, 25, 14);
    draw_rotated_ellipse(100, 160, 0, 25, 50, 12);
    draw_rotated_ellipse(100, 160, 48, 50, 25, 13);
    draw_rotated_ellipse(100, 160, 48, 25, 50, 10);
    // A ring between two circles, and a solid nucleus.
    draw_ellipse(100, 160, 70, 1, 1, 1);
    draw_ellipse(100, 160, 66, 1, 1, 1);
    flood_fill(100, 228, 4, 1);
    draw_ellipse(100, 160, 4, 1, 1, 3);
    flood_fill(100, 160, 4, 3);
}

void turtle_page() {
    // The turtle starts where the program start left it: the centre, facing up.
    run_turtle_moves(turtle_steps);
    flood_fill(90, 160, 4, 14);    // the two triangles
    flood_fill(110, 160, 4, 14);
    flood_fill(40, 160, 15, 4);    // the pentagon
    flood_fill(182, 160, 14, 15);  // the background around the figures
}
