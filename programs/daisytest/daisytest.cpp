// The test page, in the order the printer receives it.
#include "programs/daisytest/daisytest.h"

#include <cstdint>

#include "utility/base_services.h"
#include "utility/daisy_wheel.h"
#include "utility/graphics_printer.h"

namespace {

// Both ends are included, so 'A' to 'I' sends nine characters, and a first above last sends
// nothing. last must stay below 32767, or the 16-bit counter wraps and the loop never ends.
void print_letters(std::int16_t first, std::int16_t last) {
    for (std::int16_t c = first; c <= last; ++c) printer_out(c);
}

}  // namespace

void daisytest_main() {
    print_string("The following is a test of the Talvane #1 Library with a\n");
    print_string("daisy wheel printer.  The library was designed using an\n");
    print_string("Epson DX-10 printer.  This printer is designed to be\n");
    print_string("Diablo 630 compatible therefore the commands in the\n");
    print_string("library should be applicable to many Daisy wheels.\n\n\n");

    // Capitals, a line feed without a return, small letters, back up a line,
    // capitals again: the second run lands after the first.
    print_letters('A', 'I');
    // The head stays nine characters along, so the small letters start one line down in the tenth
    // position, and the second capitals start eighteen characters along on the first line.
    daisy_lf();
    print_letters('a', 'i');
    daisy_reverse_lf();
    print_letters('A', 'I');
    // A feed alone keeps the column, so each pass needs the return as well. The paper was backed
    // up, so the first feed only reaches the small letters' line and the fourth ends three lines
    // below it.
    for (int i = 0; i < 4; ++i) {
        daisy_cr();
        daisy_lf();
    }

    print_string("\nNotice that in the above a LF was sent to the printer. This\n");
    print_string("did advance the paper one line but did NOT do a carriage return.\n");
    print_string("The reverse line feed performed in a similar manner.");

    print_string("\n\nNow lets do some ");
    // Every half-line shift is undone by its opposite straight after the shifted word; a missing
    // one would leave the rest of the page half a line off.
    daisy_half_down();
    print_string("sub");
    daisy_half_up();
    print_string(" and ");
    daisy_half_up();
    print_string("super");
    daisy_half_down();
    print_string("Scripting with the printer.\n\n");

    daisy_shadow_on();
    print_string("Now we will do shadow printing\n");
    print_string("Now let's ");
    daisy_underline_on();
    print_string("underline");
    daisy_underline_off();
    print_string(" a bit of print\n");

    // Shadow has been on since the line before the underlining, and bold is added to it; the
    // single call after this line ends both.
    daisy_bold_on();
    print_string("This line is printed using bold print\n");
    daisy_bold_shadow_off();

    // The value is the character width in 1/120 inch: 120 / 15 = 8 pitch, 120 / 12 = 10 and 120 /
    // 10 = 12. The last setting stays in force for the closing line.
    daisy_set_hmi(15);
    print_string("\nNow let's use 8 pitch print\n");
    daisy_set_hmi(12);
    print_string("\nNow let's use 10 pitch print\n");
    daisy_set_hmi(10);
    print_string("\nNow let's use 12 pitch print\n");

    print_string("\n\n\nThis is the end of the daisy wheel print test\n");
    daisy_form_feed();
}
