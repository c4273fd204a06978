// The Tandy 1000's sixteen colours at once: a band and a ring in each, and
// a palette register changed to recolour a band in place.
#include "graphics/talvane.h"

void program_main() {
    set_video_mode(9);  // 320 x 200, sixteen colours

    for (std::int16_t colour = 0; colour < 16; ++colour) {
        const auto left = static_cast<std::int16_t>(colour * 20);
        draw_filled_box(0, left, 34, static_cast<std::int16_t>(left + 19), colour);
        draw_ellipse(125, 160, static_cast<std::int16_t>(4 + colour * 5), 5, 6, colour);
    }
    print_at(5, 7, 15, 0, "Sixteen colours at once");

    get_key();
    set_palette_register(4, 15);  // what is drawn in colour 4 (red) now shows white
    print_at(24, 9, 14, 0, "Colour 4 made white");
    get_key();
}
