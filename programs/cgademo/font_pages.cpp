// The demonstration's font and closing pages, and the title lettering.
#include "graphics/sound/effects.h"
#include "graphics/text/bios_text.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "programs/cgademo/cgademo.h"

namespace {

// Characters of a word, each at its own left column.
struct PlacedText {
    // Holds no space: a word break is made by a wider step between columns. The terminator ends
    // the drawing, so an empty text draws nothing.
    const char* text;
    // Left edges in pixels, one per character of text, so text may have at most 16 characters;
    // entries not listed are zero.
    std::int16_t columns[16];
};

void fancy_word(const PlacedText& word, std::int16_t top, std::int16_t colour) {
    for (int i = 0; word.text[i] != '\0'; ++i) draw_fancy_char(word.text[i], top, word.columns[i], colour);
}

// A group of small-font characters on the fonts page.
struct ScaledGroup {
    // Matched index by index with columns, so a group holds at most eight characters; LETTERS and
    // SCRIPTS use seven.
    const char* text;
    std::int16_t top;
    std::int16_t columns[8];
    std::int16_t dot_width, dot_height, colour, font;
};

}  // namespace

void title_lettering() {
    // Steps are 15 to 25 pixels within a word, but 30 from the e at 129 to the S at 159, which
    // parts Talvane from Software.
    fancy_word({"TalvaneSoftware", {9, 34, 54, 69, 89, 109, 129, 159, 179, 199, 214, 229, 249, 269, 289}}, 10, 3);
    // Spaced 20 pixels apart: an 8-column ROM glyph at 2 dots per column is 16 wide, leaving a gap
    // of 4.
    const std::int16_t presents[] = {79, 99, 119, 139, 159, 179, 199, 219};
    for (int i = 0; i < 8; ++i) draw_rom_char("Presents"[i], 50, presents[i], 2, 2, 3);
}

void palette_heading() {
    const std::int16_t columns[] = {100, 116, 132, 148, 164, 180, 196};
    for (int i = 0; i < 7; ++i) draw_script_char("Palette"[i], 5, columns[i], 3);
}

void fonts_page() {
    const std::int16_t fonts[] = {100, 124, 148, 172, 196};
    for (int i = 0; i < 5; ++i) draw_hollow_char("FONTS"[i], 15, fonts[i], 3);
    sweep(100, 1000, 300);
    print_at(6, 2, 2, 0, "Many different Fonts are Possible");
    // Groups differ in top to set text off the line: SUB starts at 135, below SCRIPTS at 130, and
    // SUPER at 127, above it. The last seven groups share top 175 and spell X2 + X - 4 = 0, the 2
    // being set in font 1 at 2 x 2 dots beside 3 x 3 neighbours.
    const ScaledGroup groups[] = {
        {"THIN", 80, {60, 80, 100, 120}, 2, 2, 3, 0},
        {"LETTERS", 88, {140, 150, 160, 170, 180, 190, 200}, 1, 1, 3, 0},
        {"SUB", 135, {146, 152, 158}, 1, 1, 3, 1},
        {"/", 130, {164}, 1, 1, 3, 0},
        {"SUPER", 127, {174, 180, 186, 192, 198}, 1, 1, 3, 1},
        {"SCRIPTS", 130, {209, 219, 229, 239, 249, 259, 269}, 1, 1, 2, 0},
        {"X", 175, {65}, 3, 3, 1, 0},
        {"2", 175, {97}, 2, 2, 1, 1},
        {"+", 175, {105}, 3, 3, 1, 0},
        {"X", 175, {134}, 3, 3, 1, 0},
        {"-", 175, {160}, 3, 3, 1, 0},
        {"4", 175, {185}, 3, 3, 1, 0},
        {"=", 175, {210}, 3, 3, 1, 0},
        {"0", 175, {230}, 3, 3, 1, 0},
    };
    for (const ScaledGroup& group : groups) {
        // The loop is bounded by the text alone, so a group needs a column for each of its
        // characters.
        for (int i = 0; group.text[i] != '\0'; ++i) {
            draw_scaled_char(group.text[i], group.top, group.columns[i], group.dot_width, group.dot_height,
                             group.colour, group.font);
        }
    }
}

void closing_page() {
    // The same word as on the title page but with its own columns, wider from the v on, so the
    // last letter starts at 304 instead of 289.
    fancy_word({"TalvaneSoftware", {9, 34, 54, 74, 94, 114, 134, 164, 184, 204, 224, 244, 264, 284, 304}}, 10, 3);
    print_at(7, 5, 3, 0, "We Hope you have enjoyed seeing");
    print_at(8, 5, 3, 0, "some of the features contained");
    print_at(9, 5, 3, 0, "in the Talvane library for the");
    print_at(10, 5, 3, 0, "IBM PC medium resolution mode");
    print_at(11, 5, 3, 0, "graphics.");
    print_at(14, 5, 2, 0, "       Developed by");
    print_at(15, 5, 2, 0, "    the Talvane developers");
    sweep(3000, 200, 100);
    print_at(24, 4, 2, 0, " Press any key to return to Dos");
}
