// The title page: the product name in the fancy font, Presents in enlarged
// ROM characters, the two tunes around the emblem, and the notice.
#include "graphics/text/bios_text.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "programs/tandemo/tandemo.h"

void title_page() {
    const char title[] = "TalvaneSoftware";
    const std::int16_t title_columns[] = {9, 34, 54, 69, 89, 109, 129, 164, 184, 204, 219, 234, 254, 274, 294};
    for (int i = 0; i < 15; ++i) draw_fancy_char(title[i], 10, title_columns[i], 14);

    const char presents[] = "Presents";
    const std::int16_t presents_columns[] = {79, 99, 119, 139, 159, 179, 199, 219};
    for (int i = 0; i < 8; ++i) draw_rom_char(presents[i], 50, presents_columns[i], 2, 2, 11);

    play_intro_tune();
    title_picture();
    print_at(24, 3, 8, 0, notice_line);
    play_theme_tune();  // the notice is already on the screen while it plays
}
