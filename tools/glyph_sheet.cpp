// glyph_sheet - draws the glyphs of every font of the graphics library onto
// the virtual PC's screen, page by page, and saves each page as a PNG: every
// character each font has (the stroke font's 24 with strokes; its other codes
// are empty) and the ROM's 256.
//
//   glyph_sheet DIR     writes DIR/fonts-hollow-small.png, fonts-script.png,
//                       fonts-fancy.png and fonts-stroke-rom.png
//
// Everything is drawn with the library's own operations, as a program would.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "devices/display.h"
#include "frontends/capture/png_writer.h"
#include "graphics/display/video_services.h"
#include "graphics/text/bios_text.h"
#include "graphics/text/font_tables.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "machine/machine.h"
#include "palette.h"
#include "stroke_char.h"

namespace {

// A cursor that lays glyphs out left to right, wrapping at the right edge.
struct Layout {
    // The fields are pixels, filled in this order by the brace initialisers below. width is the x
    // coordinate of the right limit, not a span counted from left.
    int left, top, step_x, step_y, width;
    int column = 0, row = 0;
    // Gives the next cell as row first, then column, and moves on. A cell must end at or before
    // width: with left 2, step_x 18 and width 320, the 17th cell ends at 308, and an 18th would
    // end at 326, so it starts a new row. Rows have no lower limit, so callers choose top and
    // step_y to suit the glyph count.
    std::pair<int, int> next() {
        if (left + (column + 1) * step_x > width) {
            column = 0;
            ++row;
        }
        return {top + row * step_y, left + step_x * column++};
    }
    int bottom() const { return top + (row + 1) * step_y; }
};

// slot indexes the font's table from 0; it is not a character code. A glyph counts as present if
// at least one of its words is non-zero.
template <std::size_t Slots>
bool has_glyph(const LargeFontTable<Slots>& font, int slot) {
    for (std::uint16_t word : font.glyphs[slot]) {
        if (word) return true;
    }
    return false;
}

bool has_small_glyph(int font, int code) {
    for (std::uint8_t byte : small_fonts[font].glyphs[code]) {
        if (byte) return true;
    }
    return false;
}

template <std::size_t Slots>
void large_font(const LargeFontTable<Slots>& font, std::uint16_t first, int top, int step_y,
                void (*draw)(std::int16_t, std::int16_t, std::int16_t, std::int16_t)) {
    Layout layout{2, top, 18, step_y, 320};
    for (int slot = 0; slot < static_cast<int>(Slots); ++slot) {
        // Skipping before next() keeps empty slots from using up a cell, so the drawn glyphs close
        // up without gaps.
        if (!has_glyph(font, slot)) continue;
        const auto [row, column] = layout.next();
        // The table starts at the font's first code, so slot 0 is drawn as character first.
        draw(static_cast<std::int16_t>(first + slot), static_cast<std::int16_t>(row),
             static_cast<std::int16_t>(column), 3);
    }
}

// Rows are step + 2 pixels apart: a step of 18 gives 17 glyphs a row and rows 20 apart, a step of
// 10 gives 31 and 12.
void small_font(int font, int top, int size, int step) {
    Layout layout{2, top, step, step + 2, 320};
    for (int code = 0; code < 128; ++code) {
        if (!has_small_glyph(font, code)) continue;
        const auto [row, column] = layout.next();
        draw_scaled_char(static_cast<std::int16_t>(code), static_cast<std::int16_t>(row),
                         static_cast<std::int16_t>(column), static_cast<std::int16_t>(size),
                         static_cast<std::int16_t>(size), 3, static_cast<std::int16_t>(font));
    }
}

// Captures the screen as it stands, so it must run before the next page is begun. An exception
// from rendering or writing leaves the path unprinted.
void save(pc::Machine& machine, const std::string& path) {
    const pc::Frame frame = pc::render_screen(machine.video, 0);
    pc::write_png(path, pc::Frame::width, pc::Frame::height, frame.pixels);
    std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: glyph_sheet DIR\nDraws the characters of every font (the stroke font's 24 that have\n"
                        "strokes, the ROM's 256) and saves the pages as PNGs in DIR (made if it is\n"
                        "not there).\n";
    // Tested before the general dash check, which would otherwise refuse --help as unknown.
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    // A directory whose name starts with a dash has to be given as ./-name.
    if (argc == 2 && argv[1][0] == '-') {
        std::fprintf(stderr, "glyph_sheet: unknown option '%s' (see --help)\n", argv[1]);
        return 2;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::error_code error;
        // A directory that already exists is no error here. Real failures are rethrown with the
        // directory's name so that the one handler below reports them.
        std::filesystem::create_directories(dir, error);
        if (error) throw std::runtime_error("cannot create " + dir + ": " + error.message());
        pc::Machine machine{pc::MachineConfig{}};
        // The drawing calls below take no machine argument; this scope ties them to the machine.
        // Declared after it, the scope is also destroyed first.
        pc::MachineScope scope(machine);

        set_palette(3, 4, 1);
        print_at(0, 1, 2, 0, "Hollow font");
        large_font(hollow_font, hollow_first_code, 10, 26, draw_hollow_char);
        print_at(11, 1, 2, 0, "Small fonts 0 and 1 (2 x 2)");
        // Text row 11 covers pixel rows 88 to 95, so the glyphs start at 98. Three rows of 20 fit
        // before the second font at 158.
        small_font(0, 98, 2, 18);
        small_font(1, 158, 2, 10);
        save(machine, dir + "/fonts-hollow-small.png");

        set_palette(3, 4, 1);
        print_at(0, 1, 2, 0, "Script font");
        large_font(script_font, script_first_code, 10, 32, draw_script_char);
        save(machine, dir + "/fonts-script.png");

        set_palette(3, 4, 1);
        print_at(0, 1, 2, 0, "Fancy font");
        large_font(fancy_font, fancy_first_code, 10, 32, draw_fancy_char);
        save(machine, dir + "/fonts-fancy.png");

        set_palette(3, 4, 1);
        print_at(0, 1, 2, 0, "Stroke font (x 2)");
        // Nine cells fit across, so the 24 characters take three rows, at 10, 46 and 82, ending
        // above the caption on text row 16.
        Layout strokes{2, 10, 35, 36, 320};
        for (const char* c = "!\"#(ABCDEFGHIJKLMNOPQRST"; *c; ++c) {
            const auto [row, column] = strokes.next();
            // Column comes before row here, unlike in the other fonts' draw functions.
            draw_stroke_char(*c, static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 2, 2, 3, 2);
        }
        print_at(16, 1, 2, 0, "ROM character set, codes 0-255");
        for (int code = 0; code < 256; ++code) {
            // write_char is given no position, so the cursor is set for each code. At 40 a row,
            // code 255 lands on row 23, column 15.
            set_cursor(static_cast<std::int16_t>(17 + code / 40), static_cast<std::int16_t>(code % 40));
            write_char(static_cast<std::int16_t>(code), 3);
        }
        save(machine, dir + "/fonts-stroke-rom.png");
    } catch (const std::exception& failure) {
        // Pages saved before the failure stay on disk. Status 1 means the work failed, 2 a wrong
        // command line.
        std::fprintf(stderr, "glyph_sheet: %s\n", failure.what());
        return 1;
    }
    return 0;
}
