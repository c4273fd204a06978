// The demonstration's pages of text: prompts, the introduction and the notices.
#include "graphics/sound/effects.h"
#include "graphics/text/bios_text.h"
#include "pc/pc.h"
#include "programs/cgademo/cgademo.h"

// Covers rows 15 to 17 and columns 1 to 9, so it is called after the page has been drawn, and a
// notice that relies on it has to end above row 15.
void key_prompt() {
    print_at(15, 1, 2, 0, "Press any");
    print_at(16, 2, 2, 0, "Key to");
    print_at(17, 1, 2, 0, "continue");
}

// Draws on the page the caller has made, unlike the notices below, which start their own. The
// order is the show itself: lettering, first tune, emblem, second tune, then the bottom line.
void title_texts() {
    title_lettering();
    play_intro_tune();
    title_picture();
    play_theme_tune();
    print_at(24, 3, 2, 0, "Recreated on a virtual PC in C++20");
}

void intro_page() {
    fresh_page(9);
    // The printf calls send 23 newlines in all. Starting from the top of the cleared screen, the
    // text ends on row 22, counting from 0, and the prompt goes on row 23, so another line of text
    // would run into it. The longest lines are 39 characters, one short of the 40 columns.
    pc::printf("\n\n\n  A demonstration of IBM PC graphics\n");
    pc::printf(" using the 4 color med. resolution mode\n");
    pc::printf(" and the talvane library of functions.\n");
    pc::printf(" This library is designed to work with \n");
    pc::printf(" C++20, the GNU g++ 12 compiler, and\n");
    pc::printf(" CMake, on a virtual PC whose programs\n");
    pc::printf(" keep to the small memory model.\n");
    pc::printf("    Not all library functions are\n");
    pc::printf(" illustrated in this demo.  The\n");
    pc::printf(" library is capable of many graphics\n");
    pc::printf(" concepts including points, lines,\n");
    pc::printf(" circles, ellipses (these may be \n");
    pc::printf(" rotated from the vertical or\n");
    pc::printf(" horizontal and colorful print\n");
    pc::printf(" including different fonts.  We\n");
    pc::printf(" hope you enjoy the Talvane library!\n\n");
    pc::printf(" Version 4.0 pre-release, built with\n");
    pc::printf(" g++ 12 for the small memory model.\n");
    pc::printf("  Recreated on a virtual PC in C++20\n");
    // The 25 characters fill columns 8 to 32, leaving 8 columns free on the left and 7 on the
    // right.
    print_at(23, 8, 2, 0, "Press any key to continue");
}

void next_page_notice() {
    fresh_page(14);
    chirp(200, 300);
    print_at(10, 5, 2, 0, "The next page will demonstrate");
    print_at(11, 5, 2, 0, "some of the simple graphics");
    print_at(12, 5, 2, 0, "primitives including dots,");
    print_at(13, 5, 2, 0, "lines, filled boxes and");
    print_at(14, 5, 2, 0, "rectangles. ");
    print_at(20, 5, 3, 0, "Press any key to continue");
}

// Prints no prompt of its own, so the caller follows it with key_prompt; the text stops at row 13,
// two rows above that prompt.
void circle_notice() {
    fresh_page(1);
    print_at(7, 5, 3, 0, "The following screen will further");
    print_at(8, 5, 3, 0, "demonstrate the circle function");
    print_at(9, 5, 3, 0, "and introduce the rotated ellipse");
    print_at(10, 5, 3, 0, "function.  The latter allows the");
    print_at(11, 5, 3, 0, "user to draw an ellipse with a");
    print_at(12, 5, 3, 0, "specified aspect and angle of");
    print_at(13, 5, 3, 0, "rotation.");
}

void turtle_notice() {
    fresh_page(1);
    pc::printf("   The next screen will demonstrate\n\n");
    pc::printf("    T U R T L E  F U N C T I O N S");
    chirp(200, 300);
    // Printing resumes at the end of the title line, so five newlines leave four blank rows before
    // this sentence.
    pc::printf("\n\n\n\n\n   The delay function is used to");
    pc::printf("\n   slow down the display of lines\n");
}

void palette_notice() {
    fresh_page(1);
    palette_heading();
    siren();
    // The heading is drawn as dots with its top at pixel row 5, while this text follows the
    // console cursor. Four newlines take it to text row 4, which is pixel row 32, to get past the
    // lettering.
    pc::printf("\n\n\n\nThe following page illustrates\n");
    pc::printf("the palette command.  This command\n");
    pc::printf("allows the programmer to control the\n");
    pc::printf("color set and background color with\n");
    pc::printf("one command.  There are a total of 6\n");
    pc::printf("sets of three colors that may be \n");
    pc::printf("displayed.  Three of these are normal;\n");
    pc::printf("while the other three are bright\n");
    pc::printf("versions of the basic three.\n");
    pc::printf("\n\n     Press any key to continue\n");
}
