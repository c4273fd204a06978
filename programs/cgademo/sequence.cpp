// The demonstration's page sequence, from the title page back to DOS.
#include "graphics/display/video_services.h"
#include "graphics/sound/keyboard.h"
#include "graphics/text/bios_text.h"
#include "palette.h"
#include "programs/cgademo/cgademo.h"
#include "programs/common/conversions_page.h"

// The mode comes first because setting it is what clears the screen; the background then applies
// to the new page.
void fresh_page(std::int16_t background) {
    set_video_mode(4);
    set_background(background);
}

// Each step draws a page, shows a prompt and waits for a key. Pages that print their own prompt,
// such as intro_page and palette_notice, go straight to get_key; the others need key_prompt first.
void cgademo_main() {
    // Title page.
    fresh_page(1);
    title_texts();
    key_prompt();
    get_key();

    intro_page();
    get_key();

    next_page_notice();
    get_key();

    fresh_page(1);
    primitives_page();
    key_prompt();
    get_key();

    circle_notice();
    key_prompt();
    get_key();

    fresh_page(9);
    ellipse_page();
    key_prompt();
    get_key();

    turtle_notice();
    key_prompt();
    get_key();

    // Takes the place of fresh_page here: its second argument selects mode 5.
    set_palette(0, 5, 8);
    turtle_page();
    key_prompt();
    get_key();

    palette_notice();
    get_key();

    palette_page();  // sets its own modes
    key_prompt();
    get_key();

    fresh_page(9);
    fonts_page();
    key_prompt();
    get_key();

    fresh_page(9);
    conversions_page();
    // The conversions page is shared and prints no prompt, so the sequence adds one.
    print_at(24, 7, 3, 0, "Press any key to continue");
    get_key();

    fresh_page(9);
    closing_page();
    play_theme_tune();
    get_key();

    set_video_mode(3);
    set_background(1);
}
