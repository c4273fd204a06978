// The test page, in the order the printer receives it.
#include "programs/prntest/prntest.h"

#include "pc/pc.h"
#include "utility/graphics_printer.h"

// Text for the screen goes through pc::printf and text for the paper through print_string. The
// printer holds its modes between calls, so a style is switched off before an unrelated sample
// starts.
void prntest_main() {
    pc::printf("The following program acesses the IBM Graphics printer");
    print_string("\nThis is a test program to check the IBM Graphics printer\n");
    print_string("and the Talvane1 Library\n\n\n");

    // Wide print lasts only to the end of the line, so the newline closing the first sentence
    // already ends it and the second comes out at normal width.
    wide_on();
    print_string("This is the wide print\n");
    print_string("A simple carriage return has turned it off\n");
    wide_off();

    double_strike_on();
    print_string("This is double strike printing\n");
    print_string("A carriage return did NOT turn it off\n");
    double_strike_off();

    emphasized_on();
    print_string("This is emphasized print\n");
    // Emphasized is still on here, so this line carries both styles; each then has to be released
    // by its own call.
    double_strike_on();
    print_string("This is both emphasized and double strike\n");
    double_strike_off();
    emphasized_off();

    print_string("Following this line the printer buzzer should sound\n");
    printer_bell();

    compressed_on();
    print_string("This is compressed print\n");
    print_string("A carriage return does NOT turn it off\n");
    compressed_off();

    print_string("There should be a backspace character");
    // With the head one column back, the r of "right" strikes over the final r of "character".
    backspace();
    print_string("right after the word character\n");

    print_string("There should be a tab");
    horizontal_tab();
    print_string("right after the word tab\n");

    print_string("The line feed character here");
    line_feed();
    print_string("moves the line up one and moves the carriage back\n");

    print_string("\n\nThis ");
    wide_on();
    double_strike_on();
    emphasized_on();
    print_string("is a");
    // No newline has been sent since wide print began, so it must be ended here, or the rest of
    // the line would stay wide too.
    wide_off();
    double_strike_off();
    emphasized_off();
    print_string("simple test line ");
    compressed_on();
    print_string("With different type styles\n");
    // The newline does not cancel compressed print, so without this call the form feed notice
    // would be compressed as well.
    compressed_off();

    print_string("Next is a Form Feed character to eject the page\n");
    form_feed();
    pc::printf("\nAll done now!");
}
