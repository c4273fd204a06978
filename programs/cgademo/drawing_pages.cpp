// The demonstration's picture pages: primitives, ellipses, the turtle, the
// palette page's night scene, and the title emblem (dove.cpp).
//
// Each picture is a list of drawing steps, written in the order they are
// drawn: point, line, box, ellipse, fill and rotated ellipse, each with the
// arguments of its library call (points row first).
#include <cstdint>

#include "graphics/display/pixels.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/rotated_ellipse.h"
#include "graphics/sound/effects.h"
#include "graphics/sound/tones.h"
#include "graphics/turtle/turtle.h"
#include "palette.h"
#include "programs/cgademo/cgademo.h"
#include "programs/common/dove.h"
#include "programs/common/random.h"
#include "programs/common/turtle_moves.h"

namespace {

enum class Op : std::uint8_t { point, line, box, ellipse, fill, rotated };

struct Step {
    Op op;
    std::int16_t args[6];
};

// point P k: plot(P, k)
constexpr Step point(std::int16_t r, std::int16_t c, std::int16_t k) { return {Op::point, {r, c, k}}; }
// line P-Q k: draw_line(P, Q, k)
constexpr Step line(std::int16_t r1, std::int16_t c1, std::int16_t r2, std::int16_t c2, std::int16_t k) {
    return {Op::line, {r1, c1, r2, c2, k}};
}
// box P-Q k: draw_filled_box(P, Q, k)
constexpr Step box(std::int16_t r1, std::int16_t c1, std::int16_t r2, std::int16_t c2, std::int16_t k) {
    return {Op::box, {r1, c1, r2, c2, k}};
}
// ellipse P R A:B k: draw_ellipse(P, R, A, B, k)
constexpr Step ellipse(std::int16_t r, std::int16_t c, std::int16_t radius, std::int16_t a, std::int16_t b,
                       std::int16_t k) {
    return {Op::ellipse, {r, c, radius, a, b, k}};
}
// fill P F/B: flood_fill(P, F, B)
constexpr Step fill(std::int16_t r, std::int16_t c, std::int16_t f, std::int16_t b) {
    return {Op::fill, {r, c, f, b}};
}
// rotated P angle t a u b v k: draw_rotated_ellipse(P, t, u, v, k)
constexpr Step rotated(std::int16_t r, std::int16_t c, std::int16_t angle, std::int16_t a, std::int16_t b,
                       std::int16_t k) {
    return {Op::rotated, {r, c, angle, a, b, k}};
}

void draw_step(const Step& s) {
    const std::int16_t* a = s.args;
    switch (s.op) {
        case Op::point: plot(a[0], a[1], a[2]); break;
        case Op::line: draw_line(a[0], a[1], a[2], a[3], a[4]); break;
        case Op::box: draw_filled_box(a[0], a[1], a[2], a[3], a[4]); break;
        case Op::ellipse: draw_ellipse(a[0], a[1], a[2], a[3], a[4], a[5]); break;
        case Op::fill: flood_fill(a[0], a[1], a[2], a[3]); break;
        case Op::rotated: draw_rotated_ellipse(a[0], a[1], a[2], a[3], a[4], a[5]); break;
    }
}

template <std::size_t n>
void draw_steps(const Step (&steps)[n]) {
    for (const Step& s : steps) draw_step(s);
}

// ---- primitives_page -------------------------------------------------------

// The disc (radius 50, colour 2 inside a colour-3 rim) and three lines: two
// crossing diagonals and a horizontal through their crossing.
constexpr Step primitive_shapes[] = {
    ellipse(65, 240, 50, 1, 1, 3),
    fill(65, 240, 2, 3),
    line(120, 20, 190, 300, 1),
    line(190, 20, 120, 300, 2),
    line(155, 20, 155, 300, 3),
};

// ---- ellipse_page ----------------------------------------------------------

// Four orbits, a ring between two circles painted colour 2, a solid nucleus.
constexpr Step atom[] = {
    rotated(100, 160, 0, 50, 25, 2),
    rotated(100, 160, 0, 25, 50, 2),
    rotated(100, 160, 48, 50, 25, 1),
    rotated(100, 160, 48, 25, 50, 1),
    ellipse(100, 160, 70, 1, 1, 1),
    ellipse(100, 160, 66, 1, 1, 1),
    fill(100, 228, 2, 1),
    ellipse(100, 160, 4, 1, 1, 3),
    fill(100, 160, 3, 3),
};

// ---- turtle_page -----------------------------------------------------------

// Two triangles meeting at the centre (colour 1), a hexagon around them
// (colour 2; its sixth side is 97 long and the R 72, F 5 after it closes the
// gap) and a pentagon between (colour 3). Colour-0 strokes move the turtle
// over the background.
constexpr TurtleMove turtle_figures[] = {
    R(150), C(1),   F(50),  D(500), R(120), F(50),  D(500), R(120), F(100), D(500), L(120), F(50),
    D(500), L(120), F(50),  R(180), F(50),  C(0),   F(50),  R(120), C(2),   D(500), F(100), R(60),
    D(500), F(100), R(60),  D(500), F(100), R(60),  D(500), F(100), R(60),  D(500), F(100), R(60),
    D(500), F(97),  R(72),  F(5),   C(0),   F(48),  R(96),  L(72),  C(3),   F(90),  R(72),  F(90),
    R(72),  F(90),  R(72),  F(90),  R(73),  F(90),  C(0),
};

// ---- night_picture ---------------------------------------------------------

// A house and a tree under the night sky, with a cloud and the moon.
constexpr Step night_scene[] = {
    // Ground.
    line(180, 0, 180, 319, 1), fill(183, 10, 1, 1),
    // House outline: roof, walls, door, window.
    line(150, 50, 120, 110, 1), line(120, 110, 152, 160, 1), line(140, 70, 180, 70, 1),
    line(140, 140, 180, 140, 1), line(180, 70, 180, 140, 1), line(160, 80, 180, 80, 1),
    line(160, 95, 180, 95, 1), line(160, 80, 160, 95, 1), line(150, 110, 170, 110, 1),
    line(150, 120, 170, 120, 1), line(150, 130, 170, 130, 1), line(150, 110, 150, 130, 1),
    line(160, 110, 160, 130, 1), line(170, 110, 170, 130, 1),
    // Window panes and wall.
    fill(155, 115, 2, 1), fill(155, 125, 2, 1), fill(165, 115, 2, 1), fill(165, 125, 2, 1),
    fill(130, 110, 3, 1),
    // Siding strokes.
    line(130, 100, 130, 120, 2), line(161, 75, 161, 79, 2), line(155, 86, 155, 97, 2),
    line(165, 100, 165, 107, 2), line(161, 72, 161, 78, 2), line(142, 70, 142, 93, 2),
    line(147, 100, 147, 116, 2),
    // Door and its knob; the second fill starts on colour 2 and paints nothing.
    fill(170, 90, 2, 1), ellipse(170, 90, 2, 1, 1, 1), fill(170, 90, 2, 1),
    // Chimney.
    line(114, 124, 128, 124, 2), line(114, 136, 136, 136, 2), line(114, 124, 114, 136, 2),
    line(128, 124, 136, 136, 2), fill(120, 130, 2, 2),
    // Bricks.
    line(116, 125, 116, 135, 3), line(118, 125, 118, 135, 3), line(120, 125, 120, 135, 3),
    line(122, 125, 122, 135, 3), line(124, 125, 124, 135, 3), line(126, 125, 126, 135, 3),
    line(128, 125, 128, 135, 3), line(130, 128, 130, 135, 3), line(132, 132, 132, 135, 3),
    line(134, 134, 134, 135, 3), line(116, 130, 118, 130, 3), line(118, 133, 120, 133, 3),
    line(118, 127, 120, 127, 3), line(120, 130, 122, 130, 3), line(122, 127, 124, 127, 3),
    line(122, 133, 124, 133, 3), line(124, 130, 126, 130, 3), line(126, 127, 128, 127, 3),
    line(126, 133, 128, 133, 3), line(128, 130, 130, 130, 3), line(130, 133, 132, 133, 3),
    line(132, 130, 134, 130, 3),
    // Tree trunk and roots.
    box(140, 190, 180, 210, 3), line(168, 190, 172, 188, 3), line(172, 188, 180, 177, 3),
    line(168, 210, 172, 212, 3), line(172, 212, 180, 223, 3), line(180, 177, 180, 223, 3),
    fill(178, 185, 3, 3), fill(178, 215, 3, 3), line(174, 190, 178, 183, 2),
    line(172, 210, 178, 213, 2), line(174, 198, 178, 190, 2), line(176, 203, 178, 207, 2),
    // Trunk details.
    ellipse(150, 190, 3, 3, 1, 3), fill(150, 189, 3, 3), ellipse(160, 210, 3, 1, 3, 3),
    fill(160, 211, 3, 3), point(168, 205, 2), point(171, 203, 2), point(168, 193, 2),
    point(172, 195, 2),
    // Tree crown.
    ellipse(135, 216, 10, 1, 2, 1), fill(135, 216, 1, 1), ellipse(105, 180, 9, 1, 1, 1),
    fill(105, 180, 1, 1), ellipse(128, 180, 9, 1, 3, 1), fill(128, 180, 1, 1),
    ellipse(125, 228, 5, 1, 2, 1), fill(125, 228, 1, 1), ellipse(94, 200, 10, 1, 3, 1),
    fill(94, 200, 1, 1), ellipse(117, 200, 30, 3, 5, 1), fill(116, 200, 1, 1),
    // Branches.
    line(110, 190, 117, 200, 3), line(120, 180, 128, 197, 3), line(115, 200, 125, 180, 3),
    // Cloud.
    ellipse(74, 100, 10, 1, 1, 2), fill(74, 100, 2, 2), ellipse(62, 130, 12, 1, 2, 2),
    fill(62, 130, 2, 2), ellipse(72, 70, 9, 1, 2, 2), fill(72, 70, 2, 2),
    ellipse(32, 58, 8, 1, 2, 2), fill(32, 58, 2, 2), ellipse(20, 68, 22, 1, 2, 2),
    fill(20, 68, 2, 2), ellipse(35, 130, 12, 1, 2, 2), fill(35, 130, 2, 2),
    ellipse(21, 95, 10, 1, 2, 2), fill(21, 95, 2, 2), ellipse(33, 125, 7, 1, 2, 2),
    fill(33, 125, 2, 2), ellipse(50, 100, 41, 3, 7, 2), fill(50, 100, 2, 2),
    // Bark.
    line(150, 194, 167, 194, 1), line(142, 197, 153, 197, 1), line(165, 195, 174, 195, 1),
    line(147, 200, 153, 200, 1), line(150, 205, 164, 205, 1), line(153, 201, 164, 201, 1),
    line(163, 202, 172, 202, 1),
    // Moon and its craters.
    ellipse(50, 270, 15, 1, 1, 3), fill(50, 270, 3, 3),
    point(52, 273, 1), point(43, 260, 1), point(52, 262, 1), point(53, 262, 1), point(52, 261, 1),
    point(53, 273, 1), point(40, 270, 1), point(60, 268, 1), point(45, 281, 1), point(45, 282, 1),
    point(44, 281, 1), point(44, 272, 0), point(43, 272, 0), point(43, 271, 0), point(47, 265, 0),
    point(46, 265, 0), point(46, 264, 0), point(53, 275, 0), point(54, 276, 0),
};

}  // namespace

void primitives_page() {
    // A row of 21 dots in colours 0, 1, 2, 3, 0, ...; those of colour 0 do not show.
    for (std::int16_t i = 0; i <= 20; ++i) {
        plot(20, static_cast<std::int16_t>(10 + 2 * i), static_cast<std::int16_t>(i % 4));
    }
    draw_rectangle(50, 20, 80, 50, 1);
    draw_filled_box(54, 24, 76, 46, 2);
    draw_bordered_box(50, 80, 80, 110, 2, 1);
    draw_double_box(50, 140, 80, 170, 3, 1);
    draw_steps(primitive_shapes);
}

void ellipse_page() { draw_steps(atom); }

void turtle_page() {
    run_turtle_moves(turtle_figures);
    flood_fill(90, 160, 3, 1);  // the two triangles
    flood_fill(110, 160, 3, 1);
    chirp(100, 200);
    flood_fill(40, 160, 2, 3);   // the pentagon
    flood_fill(182, 160, 1, 2);  // the background around the figures
}

void night_picture() {
    // 121 stars: colour, column and row from three numbers drawn in that order.
    for (int star = 0; star < 121; ++star) {
        const std::int16_t colour = static_cast<std::int16_t>(random_number() / 8192);
        const std::int16_t column = static_cast<std::int16_t>(random_number() / 103);
        const std::int16_t row = static_cast<std::int16_t>(random_number() / 165);
        plot(row, column, colour);
    }
    draw_steps(night_scene);
    delay(3000);
}

void palette_page() {
    set_palette(2, 4, 0);  // cyan, magenta, light grey on black
    night_picture();
    set_palette(0, 5, 0);  // mode 5: cyan, red, light grey on black
    night_picture();
    set_palette(0, 4, 0);  // green, red, brown on black
    set_palette(0, 4, 0);
    night_picture();
}

// The dove: light body and wings outlined in colour 3 with colour-2 feathers
// and leaves, a colour-1 eye with a colour-3 glint.
void title_picture() { draw_dove({3, 2, 1, 3, false}); }
