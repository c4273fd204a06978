/*
 * Writes a string as pairs of BIOS calls, a cursor move and then a character write. print_at only
 * places the cursor and leaves the rest to print_at_cursor.
 */
#include "graphics/text/bios_text.h"

#include "graphics/display/video_services.h"

void print_at(std::int16_t row, std::int16_t column, std::int16_t foreground, std::int16_t background,
              const char* text) {
    // Column 1 becomes the BIOS's column 0.
    set_cursor(row, static_cast<std::int16_t>(column - 1));
    print_at_cursor(foreground, background, text);
}

void print_at_cursor(std::int16_t foreground, std::int16_t background, const char* text) {
    // Background 1 with foreground 14 gives 30 (1Eh).
    const std::int16_t attribute = static_cast<std::int16_t>(background * 16 + foreground);
    std::int16_t row = 0;
    std::int16_t column = 0;
    get_cursor(&row, &column);
    // The BIOS write does not move the cursor, so it is set before every character.
    for (const char* p = text; *p != '\0'; ++p) {
        set_cursor(row, column);
        write_char_attr(static_cast<unsigned char>(*p), attribute, 0);
        column = static_cast<std::int16_t>(column + 1);
    }
    set_cursor(row, column);
}
