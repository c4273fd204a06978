// A page on the IBM Graphics printer: wide, emphasized, double-strike and
// compressed print, then a form feed to eject the sheet.
#include "utility/talvane1.h"

void program_main() {
    wide_on();
    print_string("QUARTERLY NOTES\n");  // double width ends with the line
    print_string("\n");

    emphasized_on();
    print_string("Emphasized: each dot struck twice, a little apart.\n");
    emphasized_off();
    double_strike_on();
    print_string("Double strike: the line printed twice, a hair lower.\n");
    double_strike_off();
    compressed_on();
    print_string("Compressed print fits 132 characters on a line of the same paper, for wide tables.\n");
    compressed_off();

    print_string("\nName");
    horizontal_tab();
    print_string("Amount\nPaper");
    horizontal_tab();
    print_string("12.50\n");
    form_feed();
}
