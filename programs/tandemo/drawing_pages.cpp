// The picture pages: primitives, ellipses, the turtle, and the title emblem.
#include "graphics/display/pixels.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "programs/tandemo/tandemo.h"

void primitives_page() {
    // 21 dots in colours 0-15 and 0-4; the two of colour 0 do not show.
    for (std::int16_t i = 0; i <= 20; ++i) plot(20, static_cast<std::int16_t>(10 + 2 * i), i % 16);
    draw_rectangle(50, 20, 80, 50, 15);
    draw_filled_box(54, 24, 76, 46, 4);
    draw_bordered_box(50, 80, 80, 110, 12, 14);
    draw_double_box(50, 140, 80, 170, 13, 9);
    // LATER(drawing): draw_ellipse(65, 240, 50, 1, 1, 13);
    // LATER(drawing): flood_fill(65, 240, 4, 13);
    draw_line(120, 20, 190, 300, 14);
    draw_line(190, 20, 120, 300, 12);
    draw_line(155, 20, 155, 300, 4);
    draw_line(120, 20, 120, 300, 5);
    draw_line(190, 20, 190, 300, 15);
}

void ellipse_page() {
    // LATER(drawing): rotated ellipses, the ring and the nucleus
}

void turtle_page() {
    // LATER(drawing): the turtle's moves and the four fills
}

void title_picture() {
    // LATER(drawing): the emblem
}
