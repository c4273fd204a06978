// Points, lines and boxes on the CGA's four-colour screen: a fan of lines
// from one corner, a row of dots, framed boxes and a flood-filled triangle.
#include "graphics/talvane.h"

void program_main() {
    set_palette(1, 4, 1);  // light green, light red and yellow on blue

    for (std::int16_t column = 0; column < 320; column += 20) {
        draw_line(0, 0, 199, column, 1);  // a fan from the top-left corner
    }
    for (std::int16_t column = 10; column < 310; column += 4) plot(190, column, 3);

    draw_rectangle(20, 170, 80, 300, 3);
    draw_filled_box(30, 180, 70, 230, 2);
    draw_bordered_box(30, 240, 70, 290, 3, 1);
    draw_double_box(100, 170, 170, 300, 2, 0);

    // A closed outline, then a fill from a point inside it.
    draw_line(160, 190, 110, 235, 3);
    draw_line(110, 235, 160, 280, 3);
    draw_line(160, 280, 160, 190, 3);
    flood_fill(150, 235, 2, 3);

    get_key();
}
