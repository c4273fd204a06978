// display.h - what an RGB monitor shows of the video adapter.
//
// Turns video memory, the mode and the colour registers into a picture: the
// 200 scan lines drawn twice (so 640 x 400 for the picture itself) inside a
// border of the overscan colour. Every frontend shows exactly this frame.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/video_adapter.h"

namespace pc {

// The sixteen colours of the RGB monitor, as 0xRRGGBB.
extern const std::uint32_t rgbi_colours[16];

struct Frame {
    static constexpr int border_x = 32;
    static constexpr int border_y = 32;
    static constexpr int picture_width = 640;
    static constexpr int picture_height = 400;
    static constexpr int width = picture_width + 2 * border_x;
    static constexpr int height = picture_height + 2 * border_y;

    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(width * height);  // 0xRRGGBB

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The same frame as colour numbers 0-15, two pixels a byte with the left one
// in the high half, row by row: what a 16-colour palette image stores
// (rgbi_colours is its palette).
struct IndexedFrame {
    static constexpr int row_bytes = Frame::width / 2;

    std::vector<std::uint8_t> rows = std::vector<std::uint8_t>(static_cast<std::size_t>(row_bytes) * Frame::height);

    const std::uint8_t* row(int y) const { return rows.data() + static_cast<std::size_t>(y) * row_bytes; }
};

// The colour each pixel value shows in mode 4 or 5 with this colour-select
// register: index 0 is the background, 1-3 the colour set.
void four_colour_palette(std::uint8_t mode, std::uint8_t colour_select, std::uint8_t out[4]);

IndexedFrame render_screen_indices(const VideoAdapter& video, std::uint8_t active_page);
Frame render_screen(const VideoAdapter& video, std::uint8_t active_page);
// The colour numbers' frame in the RGB monitor's colours.
Frame rgbi_frame(const IndexedFrame& indices);

}  // namespace pc
