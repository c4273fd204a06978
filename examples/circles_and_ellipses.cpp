// Circles and ellipses: rings of growing radius, ellipses squeezed and
// stretched by their aspect ratio, and one ellipse turned in 12-degree steps.
#include "graphics/talvane.h"

void program_main() {
    set_palette(0, 4, 0);  // green, red and brown on black

    // The CGA's pixels are taller than wide: 5 to 6 makes a round circle.
    for (std::int16_t radius = 10; radius <= 60; radius += 10) {
        draw_ellipse(62, 80, radius, 5, 6, 1);
    }
    // The aspect ratio scales the height by its square root.
    draw_ellipse(158, 80, 60, 1, 8, 2);  // flat: about a third as tall as wide (0.35)
    draw_ellipse(158, 80, 13, 8, 1, 3);  // tall: 2.8 times as tall, rows 121 to 195

    for (std::int16_t angle = 0; angle < 90; angle += 12) {
        draw_rotated_ellipse(100, 230, angle, 70, 25, static_cast<std::int16_t>(1 + angle / 12 % 3));
    }

    get_key();
}
