// The demonstration's pages of text: the introduction and the notices.
#include "graphics/sound/effects.h"
#include "graphics/text/bios_text.h"
#include "graphics/text/large_fonts.h"
#include "pc/pc.h"
#include "programs/tandemo/tandemo.h"

// A const array at namespace scope is private to its source file by default; the extern
// declaration in tandemo.h is what lets the title page use this one, so that include must stay.
const char notice_line[] = "Recreated on a virtual PC in C++20";

// The text flows down from the cursor, so the page must be entered with the cursor at the top
// left. Mode 9 has 40 text columns, which each line has to fit.
void intro_page() {
    chirp(200, 300);
    pc::printf("\n\n\n\n\n A demonstration of Tandy-1000\n");
    pc::printf(" graphics using the 16 color medium\n");
    pc::printf(" resolution mode and the Talvane\n");
    pc::printf(" library of functions.  This library\n");
    pc::printf(" works with g++ 12, large model.\n");
    pc::printf("   Not all library functions are \n");
    pc::printf(" illustrated in this demo.  The \n");
    pc::printf(" library is capable of many graphics\n");
    pc::printf(" concepts including points, lines, \n");
    pc::printf(" circles, ellipses (also rotated),\n");
    pc::printf(" and colorful print including \n");
    pc::printf(" different fonts.\n\n");
    pc::printf("    We hope you enjoy the demo\n");
    pc::printf("       and using the library!\n\n");
    // Three spaces and the 34 characters of the notice take 37 of the 40 columns, so a notice only
    // a little longer would wrap.
    pc::printf("   %s\n", notice_line);
    print_at(24, 10, 8, 0, "Press any key to continue");
}

// Prints its own prompt, so the sequence goes straight to get_key.
void next_page_notice() {
    print_at(10, 5, 8, 0, "The next page will demonstrate");
    print_at(11, 5, 8, 0, "some of the simple graphics");
    print_at(12, 5, 8, 0, "primitives including dots,");
    print_at(13, 5, 8, 0, "lines, filled boxes and");
    print_at(14, 5, 8, 0, "rectangles. ");
    print_at(20, 5, 7, 0, "Press any key to continue");
}

// Prints no prompt. Its text ends at row 13, which keeps rows 15 to 17 free for key_prompt.
void circle_notice() {
    print_at(7, 5, 12, 0, "The following screen will further");
    print_at(8, 5, 12, 0, "demonstrate the circle function");
    print_at(9, 5, 12, 0, "and introduce the rotated ellipse");
    print_at(10, 5, 12, 0, "function.  The latter allows the");
    print_at(11, 5, 12, 0, "user to draw an ellipse with a");
    print_at(12, 5, 12, 0, "specified aspect and angle of");
    print_at(13, 5, 12, 0, "rotation.");
}

// The newlines set the layout: the heading falls three lines below the first sentence and the
// closing text five below that, still above the rows key_prompt uses.
void turtle_notice() {
    pc::printf("   The next screen will demonstrate\n\n\n");
    pc::printf("   T u r t l e    F u n c t i o n s");
    pc::printf("\n\n\n\n\n   The delay function is used to");
    pc::printf("\n   slow down the display of lines\n");
}

void colours_notice() {
    // "Colors" in the script font, each letter in a colour of its own.
    const char letters[] = "Colors";
    // Six letters, 16 pixels apart; this list and the colours, which count down from 15 to 10, are
    // read with the same index as the letters.
    const std::int16_t columns[] = {110, 126, 142, 158, 174, 190};
    const std::int16_t colours[] = {15, 14, 13, 12, 11, 10};
    for (int i = 0; i < 6; ++i) draw_script_char(letters[i], 5, columns[i], colours[i]);
    // Four newlines bring the text to the fifth line, pixel row 32 with 8-pixel lines, leaving
    // room for the letters drawn from row 5.
    pc::printf("\n\n\n\n   The following page illustrates\n");
    pc::printf("   the full 16 color color-set.\n");
    pc::printf("\n\n        Press any key to continue\n");
}
