// Scan-line flood fill, shared by flood_fill and the stroke characters' fill.
//
// A popped seed grows into the longest open run of its row; the run's right
// end is checked above and below, then a scan to the left pushes the
// rightmost pixel of every further open stretch it passes in the rows above
// and below; the run is painted with fill_rows. Seeds that have become stop
// pixels by the time they are popped are dropped.
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/flood_fill_internal.h"

#include <cstdint>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"
#include "graphics/draw/fill_stack.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/lines_internal.h"

namespace {

constexpr std::int16_t last_row = 199;
constexpr std::int16_t last_col = 319;

struct StopColours {
    std::uint16_t fill;
    std::uint16_t border;
    bool stops(std::uint16_t colour) const { return colour == fill || colour == border; }
};

void scan_fill(FillStack& stack, std::int16_t row, std::int16_t column, StopColours stop) {
    stack.push(row, column);
    FillEntry seed{};
    while (stack.pop(seed)) {
        const std::int16_t r = seed.row;
        if (r < 0 || r > last_row || stop.stops(fetch_pixel(r, seed.column))) continue;

        std::int16_t x_right = seed.column;
        while (x_right < last_col && !stop.stops(fetch_pixel(r, static_cast<std::int16_t>(x_right + 1)))) {
            ++x_right;
        }

        const std::int16_t above = static_cast<std::int16_t>(r - 1);
        const std::int16_t below = static_cast<std::int16_t>(r + 1);
        std::uint16_t up = 0, down = 0;
        if (r > 0) {
            up = fetch_pixel(above, x_right);
            if (!stop.stops(up)) stack.push(above, x_right);
        }
        if (r < last_row) {
            down = fetch_pixel(below, x_right);
            if (!stop.stops(down)) stack.push(below, x_right);
        }
        DrawState.col_to = x_right;
        DrawState.row_to = r;

        std::int16_t x = x_right;
        for (;;) {
            if (r > 0) {
                const std::uint16_t a = fetch_pixel(above, x);
                if (!stop.stops(a) && stop.stops(up)) stack.push(above, x);
                up = a;
            }
            if (r < last_row) {
                const std::uint16_t b = fetch_pixel(below, x);
                if (!stop.stops(b) && stop.stops(down)) stack.push(below, x);
                down = b;
            }
            --x;
            if (x < 0 || stop.stops(fetch_pixel(r, x))) break;
        }
        DrawState.col_from = static_cast<std::int16_t>(x + 1);
        DrawState.row_from = r;
        fill_rows();
        // A colour the screen cannot hold (above the surface's range) never
        // reads back as the fill colour, so its runs would stay open and be
        // filled again forever: such a fill ends after its first run.
        if (fetch_pixel(r, DrawState.col_from) != stop.fill) {
            stack.depth = 0;
            return;
        }
    }
}

std::uint16_t low_byte(std::int16_t colour) { return static_cast<std::uint16_t>(colour) & 0xFFu; }

}  // namespace

void flood_fill(std::int16_t row, std::int16_t column, std::int16_t fill_colour, std::int16_t border_colour) {
    const StopColours stop{low_byte(fill_colour), low_byte(border_colour)};
    DrawState.current_colour = stop.fill;
    scan_fill(flood_fill_stack(), row, column, stop);
}

void stroke_fill(std::int16_t row, std::int16_t column) {
    const std::uint16_t border = DrawState.current_colour;
    const StopColours stop{static_cast<std::uint16_t>(DrawState.fill_colour & 0xFFu),
                           static_cast<std::uint16_t>(border & 0xFFu)};
    DrawState.current_colour = DrawState.fill_colour;
    scan_fill(stroke_fill_stack(), row, column, stop);
    DrawState.current_colour = border;
}
