// The font and closing pages.
#include "graphics/text/bios_text.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "pc/pc.h"
#include "programs/tandemo/tandemo.h"

namespace {

// A group of small-font characters on the fonts page, dots size x size.
struct ScaledGroup {
    const char* text;
    std::int16_t top;
    // One column for each character of text, which may therefore hold at most eight. Unused
    // entries are zero and are not read, because the drawing loop stops at the terminator.
    std::int16_t columns[8];
    std::int16_t size, colour, font;
};

}  // namespace

void fonts_page() {
    // The pixel columns of the five letters, 20 apart.
    const std::int16_t fonts[] = {100, 120, 140, 160, 180};
    for (int i = 0; i < 5; ++i) draw_hollow_char("FONTS"[i], 15, fonts[i], 14);
    pc::printf("Many different fonts possible");  // at the top left, where the mode set left the cursor
    // The tops make the scripts: against SCRIPTS and the slash at 130, SUB sits five rows lower
    // and SUPER three rows higher. The last eight groups form one equation, X squared + X - 4 = 0,
    // where the exponent shares the top 175 but uses size 2 and font 1.
    const ScaledGroup groups[] = {
        {"THIN", 80, {60, 80, 100, 120}, 2, 4, 0},
        {"LETTERS", 88, {140, 150, 160, 170, 180, 190, 200}, 1, 4, 0},
        {"SUB", 135, {146, 152, 158}, 1, 14, 1},
        {"/", 130, {164}, 1, 14, 0},
        {"SUPER", 127, {174, 180, 186, 192, 198}, 1, 14, 1},
        {"SCRIPTS", 130, {209, 219, 229, 239, 249, 259, 269}, 1, 14, 0},
        {"X", 175, {65}, 3, 14, 0},
        {"2", 175, {97}, 2, 14, 1},
        {"+", 175, {105}, 3, 14, 0},
        {"X", 175, {134}, 3, 14, 0},
        {"-", 175, {160}, 3, 14, 0},
        {"4", 175, {185}, 3, 14, 0},
        {"=", 175, {210}, 3, 14, 0},
        {"0", 175, {230}, 3, 14, 0},
    };
    for (const ScaledGroup& group : groups) {
        // The index walks the text and its columns together, so a text changed in length needs its
        // column list changed with it.
        for (int i = 0; group.text[i] != '\0'; ++i) {
            draw_scaled_char(group.text[i], group.top, group.columns[i], group.size, group.size, group.colour,
                             group.font);
        }
    }
}

void closing_page() {
    const char title[] = "TalvaneSoftware";
    // The steps follow the letter widths: 25 after the capital T, 15 after the narrow l, f and t,
    // mostly 20 elsewhere. The list must match the 15 letters that the loop draws.
    const std::int16_t columns[] = {9, 34, 54, 69, 89, 109, 129, 159, 179, 199, 214, 229, 249, 269, 289};
    for (int i = 0; i < 15; ++i) draw_fancy_char(title[i], 10, columns[i], 14);
    print_at(7, 4, 14, 0, "hopes you have enjoyed seeing");
    print_at(8, 4, 14, 0, "some of the features contained");
    print_at(9, 4, 14, 0, "in the Talvane library for the");
    print_at(10, 4, 14, 0, "Tandy 1000 16 color medium");
    print_at(11, 4, 14, 0, "resolution mode  (mode 9).");
    print_at(14, 4, 9, 0, "      This Library was");
    print_at(16, 4, 11, 0, "        Developed by");
    print_at(18, 4, 15, 0, "     the Talvane developers");
    play_theme_tune();
    // Printed after the tune call, so the prompt is the last thing added before the sequence waits
    // for its key.
    print_at(24, 2, 7, 0, "    Press any key to return to Dos");
}
