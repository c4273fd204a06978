#include "devices/display.h"

#include "tables/rom_font.h"
#include "tables/video_modes.h"

namespace pc {

const std::uint32_t rgbi_colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void four_colour_palette(std::uint8_t mode, std::uint8_t colour_select, std::uint8_t out[4]) {
    const std::uint8_t intensity = (colour_select & 0x10) ? 8 : 0;
    out[0] = colour_select & 0x0F;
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

// The picture as 640 x 200 dots of colour numbers 0-15, plus the border colour.
struct Dots {
    std::uint8_t colour[200][640];
    std::uint8_t border;
};

void render_text(const VideoAdapter& video, const ModeInfo& mode, std::uint8_t page, Dots& dots) {
    const int dot_width = 640 / (mode.columns * 8);  // 2 in 40-column modes
    const std::uint32_t start = static_cast<std::uint32_t>(page % mode.pages) * mode.page_size;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < mode.columns; ++column) {
            const std::uint32_t cell = start + (row * mode.columns + column) * 2u;
            const std::uint8_t code = video.read(cell);
            const std::uint8_t attribute = video.read(cell + 1);
            const std::uint8_t foreground = attribute & 0x0F;
            const std::uint8_t background = (attribute >> 4) & 0x07;  // bit 7 blinks
            for (int y = 0; y < 8; ++y) {
                const std::uint8_t bits = rom_font_8x8[code][y];
                for (int x = 0; x < 8; ++x) {
                    const std::uint8_t colour = (bits & (0x80 >> x)) ? foreground : background;
                    for (int d = 0; d < dot_width; ++d) {
                        dots.colour[row * 8 + y][(column * 8 + x) * dot_width + d] = colour;
                    }
                }
            }
        }
    }
    dots.border = video.colour_select & 0x0F;
}

void render_four_colour(const VideoAdapter& video, Dots& dots) {
    std::uint8_t palette[4];
    four_colour_palette(video.mode, video.colour_select, palette);
    for (int row = 0; row < 200; ++row) {
        const std::uint32_t line = (row & 1) * 0x2000u + (row / 2) * 80u;
        for (int column = 0; column < 320; ++column) {
            const std::uint8_t byte = video.read(line + column / 4);
            const std::uint8_t value = (byte >> (6 - 2 * (column & 3))) & 3;
            dots.colour[row][column * 2] = dots.colour[row][column * 2 + 1] = palette[value];
        }
    }
    dots.border = palette[0];
}

void render_two_colour(const VideoAdapter& video, Dots& dots) {
    const std::uint8_t foreground = video.colour_select & 0x0F;
    for (int row = 0; row < 200; ++row) {
        const std::uint32_t line = (row & 1) * 0x2000u + (row / 2) * 80u;
        for (int column = 0; column < 640; ++column) {
            const std::uint8_t byte = video.read(line + column / 8);
            dots.colour[row][column] = (byte & (0x80 >> (column & 7))) ? foreground : 0;
        }
    }
    dots.border = 0;
}

void render_sixteen_colour(const VideoAdapter& video, Dots& dots) {
    for (int row = 0; row < 200; ++row) {
        const std::uint32_t line = (row & 3) * 0x2000u + (row / 4) * 160u;
        for (int column = 0; column < 320; ++column) {
            const std::uint8_t byte = video.read(line + column / 2);
            const std::uint8_t value = (column & 1) ? (byte & 0x0F) : (byte >> 4);
            dots.colour[row][column * 2] = dots.colour[row][column * 2 + 1] = video.palette[value];
        }
    }
    dots.border = video.colour_select & 0x0F;
}

}  // namespace

Frame render_screen(const VideoAdapter& video, std::uint8_t active_page) {
    static thread_local Dots dots;
    ModeInfo mode{};
    if (!mode_info(video.kind(), video.mode, mode)) mode = {ModeKind::text, 80, 0x1000, 4};
    switch (mode.kind) {
        case ModeKind::text: render_text(video, mode, active_page, dots); break;
        case ModeKind::graphics_4_colour: render_four_colour(video, dots); break;
        case ModeKind::graphics_2_colour: render_two_colour(video, dots); break;
        case ModeKind::graphics_16_colour: render_sixteen_colour(video, dots); break;
    }
    Frame frame;
    const std::uint32_t border = rgbi_colours[dots.border & 0x0F];
    for (int y = 0; y < Frame::height; ++y) {
        for (int x = 0; x < Frame::width; ++x) {
            const int px = x - Frame::border_x;
            const int py = y - Frame::border_y;
            std::uint32_t colour = border;
            if (px >= 0 && px < Frame::picture_width && py >= 0 && py < Frame::picture_height) {
                colour = rgbi_colours[dots.colour[py / 2][px] & 0x0F];
            }
            frame.pixels[static_cast<std::size_t>(y) * Frame::width + x] = colour;
        }
    }
    return frame;
}

}  // namespace pc
