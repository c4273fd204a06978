// The picture pages: primitives, ellipses and the turtle.
#include "graphics/display/pixels.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/rotated_ellipse.h"
#include "graphics/sound/tones.h"
#include "graphics/turtle/turtle.h"
#include "programs/tandemo/tandemo.h"

namespace {

// One step of the turtle page, written as the page is read: R n, L n, C k, F n, D n.
struct TurtleStep {
    char command;  // R right, L left, C pen colour, F forward, D delay
    std::int16_t amount;
};

constexpr TurtleStep R(std::int16_t n) { return {'R', n}; }
constexpr TurtleStep L(std::int16_t n) { return {'L', n}; }
constexpr TurtleStep C(std::int16_t k) { return {'C', k}; }
constexpr TurtleStep F(std::int16_t n) { return {'F', n}; }
constexpr TurtleStep D(std::int16_t n) { return {'D', n}; }

// Two triangles meeting at the centre, a hexagon around them (its sixth side
// three short, so it stays open) and a pentagon between; colour 0 strokes
// move the turtle over the background.
constexpr TurtleStep turtle_steps[] = {
    R(150), C(14), F(50),  D(300), R(120), F(50),  D(300), R(120), F(100), D(300), L(120), F(50),
    D(300), L(120), F(50), R(180), F(50),  C(0),   F(50),  R(120), C(14),  D(300), F(100), R(60),
    D(300), F(100), R(60), D(300), F(100), R(60),  D(300), F(100), R(60),  D(300), F(100), R(60),
    D(300), F(97),  R(72), F(5),   C(0),   F(48),  R(96),  L(72),  C(4),   F(90),  R(72),  F(90),
    R(72),  F(90),  R(72), F(90),  R(73),  F(90),  C(0),
};

void run_turtle(const TurtleStep& step) {
    switch (step.command) {
        case 'R': turtle_right(step.amount); break;
        case 'L': turtle_left(step.amount); break;
        case 'C': turtle_color(step.amount); break;
        case 'F': turtle_forward(step.amount); break;
        case 'D': delay(static_cast<std::uint16_t>(step.amount)); break;
        default: break;
    }
}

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
    for (const TurtleStep& step : turtle_steps) run_turtle(step);
    flood_fill(90, 160, 4, 14);    // the two triangles
    flood_fill(110, 160, 4, 14);
    flood_fill(40, 160, 15, 4);    // the pentagon
    flood_fill(182, 160, 14, 15);  // the background around the figures
}
