/*
 * Turns the adapter's video memory and colour registers into a picture with a border.
 * render_screen_indices looks up the mode and hands over to one of four renderers, which fills a
 * shared buffer of 200 scan lines with colour numbers, two dots a byte. It then copies each line
 * out twice between border bytes. Real colours come in only at the end, when rgbi_frame looks up
 * each number, so everything before that works on packed 4-bit values.
 */
#include "devices/display.h"

#include <cstring>

#include "tables/rom_font.h"
#include "tables/video_modes.h"

namespace pc {

// The number's bits are 8 intensity, 4 red, 2 green and 1 blue. Entry 6 breaks the pattern: its
// green is halved, giving brown instead of dark yellow.
const std::uint32_t rgbi_colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void four_colour_palette(std::uint8_t mode, std::uint8_t colour_select, std::uint8_t out[4]) {
    // Intensity is or-ed into colours 1 to 3 only; colour 0 takes its own four bits from the
    // register. Outside mode 5, a colour_select of 0x30 gives 0, 11, 13, 15.
    const std::uint8_t intensity = (colour_select & 0x10) ? 8 : 0;
    out[0] = colour_select & 0x0F;
    // Tested first, so in mode 5 the palette bit 0x20 has no effect.
    if (mode == 5) {  // colour burst off: cyan, red, light grey
        out[1] = 3 | intensity;
        out[2] = 4 | intensity;
        out[3] = 7 | intensity;
    } else if (colour_select & 0x20) {  // cyan, magenta, light grey
        out[1] = 3 | intensity;
        out[2] = 5 | intensity;
        out[3] = 7 | intensity;
    } else {  // green, red, brown
        out[1] = 2 | intensity;
        out[2] = 4 | intensity;
        out[3] = 6 | intensity;
    }
}

namespace {

// The picture as 200 scan lines of 640 dots, colour numbers 0-15 two dots a
// byte (the left dot in the high half), plus the border colour.
struct Dots {
    static constexpr int line_bytes = 320;
    std::uint8_t lines[200][line_bytes];
    std::uint8_t border;
};

// Two dots of one colour.
constexpr std::uint8_t twice(std::uint8_t colour) { return static_cast<std::uint8_t>((colour & 0x0F) * 0x11); }

void render_text(const VideoAdapter& video, const ModeInfo& mode, std::uint8_t page, Dots& dots) {
    const bool wide = mode.columns == 40;  // each glyph dot two dots wide
    // A page number past the last wraps round, so the start stays within the mode's pages.
    const std::uint32_t start = static_cast<std::uint32_t>(page % mode.pages) * mode.page_size;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < mode.columns; ++column) {
            const std::uint32_t cell = start + static_cast<std::uint32_t>(row * mode.columns + column) * 2u;
            const std::uint8_t code = video.read(cell);
            const std::uint8_t attribute = video.read(cell + 1);
            const std::uint8_t foreground = attribute & 0x0F;
            // Bit 7 is masked off, so a blinking character is drawn steadily and the background
            // stays within 0 to 7.
            const std::uint8_t background = (attribute >> 4) & 0x07;  // bit 7 blinks
            for (int y = 0; y < 8; ++y) {
                const std::uint8_t bits = rom_font_8x8[code][y];
                // Both widths fill the line exactly: 40 cells of 8 bytes or 80 cells of 4 make
                // 320.
                std::uint8_t* out = dots.lines[row * 8 + y] + column * (wide ? 8 : 4);
                auto colour = [&](int x) { return (bits & (0x80 >> x)) ? foreground : background; };
                if (wide) {
                    for (int x = 0; x < 8; ++x) out[x] = twice(colour(x));
                } else {
                    for (int x = 0; x < 8; x += 2) out[x / 2] = static_cast<std::uint8_t>(colour(x) << 4 | colour(x + 1));
                }
            }
        }
    }
    dots.border = video.colour_select & 0x0F;
}

void render_four_colour(const VideoAdapter& video, Dots& dots) {
    std::uint8_t palette[4];
    four_colour_palette(video.mode, video.colour_select, palette);
    for (std::uint32_t row = 0; row < 200; ++row) {
        // Even rows lie in the first bank and odd rows 0x2000 further on, 80 bytes a row: row 3
        // starts at 0x2050.
        const std::uint32_t line = (row & 1) * 0x2000u + (row / 2) * 80u;
        std::uint8_t* out = dots.lines[row];
        for (std::uint32_t column = 0; column < 80; ++column) {
            const std::uint8_t byte = video.read(line + column);
            // The leftmost pixel is in the top two bits: 0x1B gives palette entries 0, 1, 2, 3.
            // Each pixel fills a whole byte, being two dots wide.
            for (int pixel = 0; pixel < 4; ++pixel) *out++ = twice(palette[(byte >> (6 - 2 * pixel)) & 3]);
        }
    }
    dots.border = palette[0];
}

void render_two_colour(const VideoAdapter& video, Dots& dots) {
    const std::uint8_t foreground = video.colour_select & 0x0F;
    // Two neighbouring bits of a byte as one byte of dots.
    std::uint8_t pairs[4];
    // With foreground 15 the table is 0x00, 0x0F, 0xF0, 0xFF: the higher bit is the left dot.
    for (int bits = 0; bits < 4; ++bits) {
        pairs[bits] = static_cast<std::uint8_t>(((bits & 2) ? foreground << 4 : 0) | ((bits & 1) ? foreground : 0));
    }
    for (std::uint32_t row = 0; row < 200; ++row) {
        const std::uint32_t line = (row & 1) * 0x2000u + (row / 2) * 80u;
        std::uint8_t* out = dots.lines[row];
        for (std::uint32_t column = 0; column < 80; ++column) {
            const std::uint8_t byte = video.read(line + column);
            for (int pair = 0; pair < 4; ++pair) *out++ = pairs[(byte >> (6 - 2 * pair)) & 3];
        }
    }
    dots.border = 0;
}

void render_sixteen_colour(const VideoAdapter& video, Dots& dots) {
    for (std::uint32_t row = 0; row < 200; ++row) {
        // Four interleaved banks here, 160 bytes a row: row 5 starts at 0x20A0.
        const std::uint32_t line = (row & 3) * 0x2000u + (row / 4) * 160u;
        std::uint8_t* out = dots.lines[row];
        for (std::uint32_t column = 0; column < 160; ++column) {
            const std::uint8_t byte = video.read(line + column);
            *out++ = twice(video.palette[byte >> 4]);
            *out++ = twice(video.palette[byte & 0x0F]);
        }
    }
    dots.border = video.colour_select & 0x0F;
}

}  // namespace

// Each scan line is shown twice, inside the border.
IndexedFrame render_screen_indices(const VideoAdapter& video, std::uint8_t active_page) {
    // Kept between calls, one per thread, to keep 64,000 bytes off the stack. Each renderer must
    // write every line and the border, or dots of an earlier picture would show through.
    static thread_local Dots dots;
    ModeInfo mode{};
    // An unknown mode is drawn as 80-column text with four pages of 0x1000 bytes.
    if (!mode_info(video.kind(), video.mode, mode)) mode = {ModeKind::text, 80, 0x1000, 4};
    switch (mode.kind) {
        case ModeKind::text: render_text(video, mode, active_page, dots); break;
        case ModeKind::graphics_4_colour: render_four_colour(video, dots); break;
        case ModeKind::graphics_2_colour: render_two_colour(video, dots); break;
        case ModeKind::graphics_16_colour: render_sixteen_colour(video, dots); break;
    }
    IndexedFrame frame;
    const std::uint8_t border = twice(dots.border);
    // Halved because a byte holds two dots. A row must come to two sides plus 320 bytes, or the
    // lines would slant.
    constexpr int side = Frame::border_x / 2;  // bytes of border left and right
    std::uint8_t* out = frame.rows.data();
    // Moves the shared out pointer on, so the calls must follow the picture from top to bottom.
    auto border_rows = [&](int count) {
        std::memset(out, border, static_cast<std::size_t>(count) * IndexedFrame::row_bytes);
        out += static_cast<std::size_t>(count) * IndexedFrame::row_bytes;
    };
    border_rows(Frame::border_y);
    for (int line = 0; line < 200; ++line) {
        for (int copy = 0; copy < 2; ++copy) {
            std::memset(out, border, side);
            std::memcpy(out + side, dots.lines[line], Dots::line_bytes);
            std::memset(out + side + Dots::line_bytes, border, side);
            out += IndexedFrame::row_bytes;
        }
    }
    border_rows(Frame::border_y);
    return frame;
}

Frame rgbi_frame(const IndexedFrame& indices) {
    Frame frame;
    std::uint32_t* out = frame.pixels.data();
    // The high half goes first as the left pixel, so pixels needs two entries for each byte of
    // rows.
    for (const std::uint8_t pair : indices.rows) {
        *out++ = rgbi_colours[pair >> 4];
        *out++ = rgbi_colours[pair & 0x0F];
    }
    return frame;
}

Frame render_screen(const VideoAdapter& video, std::uint8_t active_page) {
    return rgbi_frame(render_screen_indices(video, active_page));
}

}  // namespace pc
