// The demonstration's page sequence, from the title page back to DOS.
#include "graphics/display/video_services.h"
#include "graphics/sound/effects.h"
#include "graphics/sound/keyboard.h"
#include "graphics/text/bios_text.h"
#include "programs/common/conversions_page.h"
#include "programs/tandemo/tandemo.h"

// The mode set comes first because it resets the colours along with clearing the screen. It also
// homes the cursor, which the pages that write with pc::printf rely on for their layout.
void fresh_page(std::int16_t background) {
    set_video_mode(9);
    set_background(background);
}

void key_prompt() {
    print_at(15, 1, 8, 0, "Press any");
    print_at(16, 2, 8, 0, "Key to");
    print_at(17, 1, 8, 0, "continue");
}

// Each page is made fresh, drawn, and held by get_key. key_prompt is left out where the page
// prints its own prompt, as the introduction does, or where one is printed here, as after the
// conversions.
void tandemo_main() {
    fresh_page(9);
    title_page();
    key_prompt();
    get_key();

    fresh_page(9);
    intro_page();
    get_key();
    // Called after the key and before the next mode set, so it sounds while the old page is still
    // showing.
    sweep(100, 1500, 3);

    fresh_page(14);
    next_page_notice();
    get_key();

    fresh_page(1);
    primitives_page();
    key_prompt();
    get_key();
    chirp(300, 450);

    fresh_page(1);
    circle_notice();
    key_prompt();
    get_key();

    fresh_page(9);
    ellipse_page();
    siren();
    key_prompt();
    get_key();

    fresh_page(1);
    turtle_notice();
    key_prompt();
    chirp(200, 350);
    get_key();

    fresh_page(7);
    turtle_page();
    key_prompt();
    get_key();

    fresh_page(1);
    colours_notice();
    get_key();

    colour_set_page();  // makes its own page
    key_prompt();
    get_key();
    sweep(1200, 400, 4);

    fresh_page(9);
    fonts_page();
    key_prompt();
    get_key();

    fresh_page(9);
    conversions_page();
    print_at(24, 5, 8, 0, "Press any key to continue");
    get_key();

    fresh_page(1);
    closing_page();  // plays the theme tune itself
    get_key();

    // Mode 3 is the 80-column colour text screen, restored before control returns to DOS.
    set_video_mode(3);
    set_background(1);
}
