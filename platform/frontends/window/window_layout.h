// window_layout.h - where the window draws the PC's screen and its status line.
//
// The PC's screen takes the largest rectangle of the monitor's 4:3 shape that
// leaves room under it for the status line: one row of the ROM font's 8 x 8
// characters, enlarged by a whole factor that grows with the picture, on a
// dark strip as wide as the picture. The two are centred together in the
// window; what is left is black. Screenshots hold the PC's screen only.
//
//   const WindowLayout layout = window_layout(width, height);
//   // layout.picture: the PC's screen; layout.status: the strip;
//   // character i of the line at layout.text_x + i * 8 * layout.text_scale
#pragma once

#include <algorithm>
#include <cstdint>

namespace pc {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowLayout {
    Area picture;
    Area status;
    int text_scale = 1;      // each dot of a character is this many pixels square
    int text_x = 0, text_y = 0;
    int columns = 0;         // characters the line has room for
};

inline constexpr int monitor_width = 4, monitor_height = 3;
inline constexpr int status_glyph = 8;    // the ROM font's cell, in dots
inline constexpr int status_padding = 2;  // dots above, below and beside the text
inline constexpr std::uint32_t status_paper = 0x202020;
inline constexpr std::uint32_t status_ink = 0xC8C8C8;

// The text's enlargement for a picture `width` pixels wide.
constexpr int status_scale(int width) { return std::clamp(width / 640, 1, 4); }
constexpr int status_height(int width) { return (status_glyph + 2 * status_padding) * status_scale(width); }

constexpr WindowLayout window_layout(int width, int height) {
    WindowLayout layout;
    const int scale = status_scale(std::min(width, height * monitor_width / monitor_height));
    const int strip = (status_glyph + 2 * status_padding) * scale;
    const int room = std::max(height - strip, 1);
    Area picture{0, 0, width, room};
    if (width * monitor_height > room * monitor_width) {
        picture.w = room * monitor_width / monitor_height;
    } else {
        picture.h = width * monitor_height / monitor_width;
    }
    picture.x = (width - picture.w) / 2;
    picture.y = std::max((height - picture.h - strip) / 2, 0);
    layout.picture = picture;
    layout.status = Area{picture.x, picture.y + picture.h, picture.w, strip};
    layout.text_scale = scale;
    layout.text_x = picture.x + status_padding * scale;
    layout.text_y = layout.status.y + status_padding * scale;
    layout.columns = std::max((picture.w - 2 * status_padding * scale) / (status_glyph * scale), 0);
    return layout;
}

// The window's size for a picture `width` pixels wide.
constexpr int window_height_for(int width) { return width * monitor_height / monitor_width + status_height(width); }

}  // namespace pc
