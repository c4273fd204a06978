// Text in every face the library has: the BIOS's characters, the three
// large display fonts, 8 x 8 characters enlarged, and the stroke font.
#include "graphics/talvane.h"

static void write_with(void (*draw)(std::int16_t, std::int16_t, std::int16_t, std::int16_t), const char* text,
                       std::int16_t top, std::int16_t colour) {
    for (std::int16_t i = 0; text[i] != '\0'; ++i) draw(text[i], top, static_cast<std::int16_t>(8 + 18 * i), colour);
}

void program_main() {
    set_palette(1, 4, 0);

    print_at(0, 1, 3, 0, "BIOS text, 40 columns");
    write_with(draw_hollow_char, "HOLLOW", 12, 1);
    write_with(draw_script_char, "Script", 46, 2);
    write_with(draw_fancy_char, "Fancy", 80, 3);

    const char* rom = "ROM x2";
    for (std::int16_t i = 0; rom[i] != '\0'; ++i) draw_rom_char(rom[i], 118, static_cast<std::int16_t>(8 + 16 * i), 2, 2, 1);
    const char* small = "SMALL FONT 1";
    for (std::int16_t i = 0; small[i] != '\0'; ++i) {
        draw_scaled_char(small[i], 140, static_cast<std::int16_t>(8 + 10 * i), 1, 2, 3, 1);
    }

    // Stroke characters scale to any size, each factor of its own: a glyph
    // is up to 16 units wide, so at three times 48 columns apart. The CGA
    // build takes the column first.
    const char* stroke = "STROKE";
    for (std::int16_t i = 0; stroke[i] != '\0'; ++i) {
        draw_stroke_char(stroke[i], static_cast<std::int16_t>(14 + 48 * i), 162, 3, 2, 2, 2);
    }

    get_key();
}
