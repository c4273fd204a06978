// A letter on a daisy-wheel printer: bold, shadow and underlined words, a
// superscript, twelve-pitch spacing and a form feed.
#include "utility/talvane1.h"

void program_main() {
    daisy_reset();
    print_string("Dear reader,\n\n");

    print_string("This line has a ");
    daisy_bold_on();
    print_string("bold");
    daisy_bold_shadow_off();
    print_string(", a ");
    daisy_shadow_on();
    print_string("shadow");
    daisy_bold_shadow_off();
    print_string(" and an ");
    daisy_underline_on();
    print_string("underlined");
    daisy_underline_off();
    print_string(" word.\n");

    print_string("E = mc");
    daisy_half_up();
    print_string("2");
    daisy_half_down();
    print_string(" rides half a line high.\n\n");

    daisy_set_hmi(10);  // 10/120 inch a character: twelve characters an inch
    print_string("Twelve-pitch text, closer together.\n");
    daisy_reset_hmi();
    print_string("\nYours truly,\nthe daisy wheel\n");
    daisy_form_feed();
}
