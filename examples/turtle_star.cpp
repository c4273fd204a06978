// Turtle graphics: a spiral of squares and a five-pointed star, drawn by
// turning and walking; with the pen up a walk leaves nothing to see.
#include "graphics/talvane.h"

static void square(std::int16_t side) {
    for (int i = 0; i < 4; ++i) {
        turtle_forward(side);
        turtle_right(90);
    }
}

void program_main() {
    set_palette(1, 4, 0);

    // Nothing is clipped: each square stays within its side x 1.5 of the start.
    turtle_place(100, 100);
    turtle_color(1);
    for (std::int16_t side = 10; side <= 64; side += 6) {
        square(side);
        turtle_right(15);
    }

    // The pen up, a walk draws in colour 0, the background: nothing shows.
    turtle_pen_up();
    turtle_place(150, 250);
    turtle_forward(90);
    turtle_pen_down();
    turtle_color(3);
    turtle_right(162);
    for (int point = 0; point < 5; ++point) {
        turtle_forward(90);
        turtle_right(144);
    }

    get_key();
}
