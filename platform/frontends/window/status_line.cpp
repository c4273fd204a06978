/*
 * Fits the window's messages into a fixed number of character cells and paints ROM font glyphs
 * into plain pixel buffers, for the status line and the icon, keeping no state between calls.
 */
#include "frontends/window/status_line.h"

#include "frontends/window/window_layout.h"
#include "tables/rom_font.h"

namespace pc {

std::string status_text(const std::string& left, const std::string& right, int columns) {
    const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 0;
    std::string end = right.size() > width ? right.substr(0, width) : right;
    const std::size_t gap = end.empty() ? 0 : 2;
    // With 20 columns and a right part of 7, room is 20 - 7 - 2 = 11, so a left part of 15 keeps 8
    // characters plus the dots.
    const std::size_t room = width > end.size() + gap ? width - end.size() - gap : 0;
    std::string start = left;
    if (start.size() > room) start = room > 3 ? start.substr(0, room - 3) + "..." : std::string();
    std::string line = start;
    // Pads only: start never exceeds room, so the result is exactly width characters long.
    line.resize(width - end.size(), ' ');
    return line + end;
}

std::string shortened_path(const std::string& path, std::size_t longest) {
    if (path.size() <= longest) return path;
    // No room for the dots here, and longest - 3 below would wrap round when unsigned.
    if (longest <= 3) return path.substr(path.size() - longest);
    return "..." + path.substr(path.size() - (longest - 3));
}

void draw_status_text(const std::string& line, std::vector<std::uint32_t>& pixels) {
    const std::size_t width = line.size() * status_glyph;
    pixels.assign(width * status_glyph, status_paper);
    for (std::size_t column = 0; column < line.size(); ++column) {
        // Where char is signed, codes from 80h up would otherwise index before the table.
        const std::uint8_t* glyph = rom_font_8x8[static_cast<unsigned char>(line[column])];
        for (int row = 0; row < status_glyph; ++row) {
            for (int dot = 0; dot < status_glyph; ++dot) {
                if ((glyph[row] & (0x80 >> dot)) == 0) continue;
                pixels[static_cast<std::size_t>(row) * width + column * status_glyph + static_cast<std::size_t>(dot)] =
                    status_ink;
            }
        }
    }
}

std::vector<std::uint32_t> window_icon() {
    std::vector<std::uint32_t> pixels(icon_size * icon_size, icon_paper);
    constexpr int margin = (icon_size - status_glyph * icon_scale) / 2;
    const std::uint8_t* glyph = rom_font_8x8[icon_glyph];
    for (int y = 0; y < status_glyph * icon_scale; ++y) {
        for (int x = 0; x < status_glyph * icon_scale; ++x) {
            // Bit 7 is the leftmost dot; dividing by 3 makes x 0 to 2 read the same one.
            if ((glyph[y / icon_scale] & (0x80 >> (x / icon_scale))) == 0) continue;
            pixels[static_cast<std::size_t>((margin + y) * icon_size + margin + x)] = icon_ink;
        }
    }
    return pixels;
}

}  // namespace pc
