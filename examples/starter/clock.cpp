// A clock face at ten past ten: the dial, twelve marks walked by the turtle,
// two hands and a caption; then, after a key, a line on the text screen.
#include "graphics/talvane.h"
#include "pc/pc.h"

void program_main() {
    set_palette(1, 4, 1);  // mode 4, colour set 1 on a blue background

    draw_ellipse(100, 160, 80, 5, 6, 3);  // a circle on the PC's screen: aspect 5/6

    // The marks, in the rim's colour: from the centre the turtle walks out
    // with its pen up (drawing in colour 0, the background, where nothing
    // shows before the dial is filled), then down for a short stretch.
    turtle_color(3);
    for (std::int16_t hour = 0; hour < 12; ++hour) {
        turtle_place(100, 160);  // also faces the turtle up
        turtle_right(static_cast<std::int16_t>(30 * hour));
        turtle_pen_up();
        turtle_forward(46);
        turtle_pen_down();
        turtle_forward(10);
    }
    // The fill stops at the rim's colour: around the marks too.
    flood_fill(100, 160, 1, 3);

    // Ten past ten: the hour hand a sixth of the way from ten to eleven,
    // the minute hand on the two.
    turtle_color(2);
    turtle_place(100, 160);
    turtle_left(55);
    turtle_forward(30);
    turtle_place(100, 160);
    turtle_right(60);
    turtle_forward(44);

    print_at(23, 14, 3, 0, "Ten past ten");
    get_key();

    set_video_mode(3);
    pc::printf("The clock said ten past ten.\n");
}
