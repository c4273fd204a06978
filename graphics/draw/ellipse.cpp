// draw_ellipse: two phases over one quarter of the curve, mirrored four ways.
//
// The first phase walks down from the horizontal axis one row offset y at a
// time, keeping the column offset V in thousandths and lowering it by the
// slope term y x K2 / x (K2 = b x 1000 / a) until that term reaches K2 (the
// slope passes 45 degrees). The second phase then walks the column offset x
// down to -1, raising the row offset W by x x K1 / b (K1 = a x 1000 / b).
// Each group of four points is followed by gap groups up to the previous
// offset. Divisions truncate toward zero; products are formed in 32 bits.
//
// Three guards keep the arithmetic sound where the bare steps would divide by
// zero, overflow or run away, and change no ellipse that never reaches them:
//   - first phase: once the rounded column offset is 0 or less (flat
//     ellipses such as radius 2, a 1, b 4, and a radius of 0) the quarter has
//     reached the vertical axis: that group is written at offset 0, its gap
//     filled, and the ellipse is complete. (The slope term would divide by 0
//     there, or by -1 with a quotient beyond 16 bits.)
//   - the slope term is compared in 32 bits, so a quotient beyond 16 bits
//     simply ends the first phase, as it would if it fitted.
//   - second phase: the gap filling stops at row offset 0. Counted down as
//     an unsigned number past 0 it would run on for some 65535 groups and
//     paint whole columns (every radius-1 ellipse did).
#include "graphics/draw/ellipse.h"

#include <cstdint>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"

namespace {

std::int16_t add16(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a + b); }
std::int16_t sub16(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

// First-phase group: row offset dy, column offset dx, in all four quarters.
void row_group(std::int16_t dy, std::int16_t dx) {
    const std::int16_t r = DrawState.centre_row, c = DrawState.centre_col;
    clip_plot(sub16(r, dy), add16(c, dx));
    clip_plot(sub16(r, dy), sub16(c, dx));
    clip_plot(add16(r, dy), sub16(c, dx));
    clip_plot(add16(r, dy), add16(c, dx));
}

// Second-phase group: row offset dy, column offset dx.
void column_group(std::int16_t dy, std::int16_t dx) {
    const std::int16_t r = DrawState.centre_row, c = DrawState.centre_col;
    clip_plot(add16(r, dy), add16(c, dx));
    clip_plot(add16(r, dy), sub16(c, dx));
    clip_plot(sub16(r, dy), sub16(c, dx));
    clip_plot(sub16(r, dy), add16(c, dx));
}

// Rounds thousandths to the nearest whole offset, halves upward, truncating toward zero.
std::int16_t rounded(std::int32_t thousandths) { return static_cast<std::int16_t>((thousandths + 500) / 1000); }

}  // namespace

void draw_ellipse(std::int16_t row, std::int16_t column, std::int16_t radius, std::int16_t aspect_a,
                  std::int16_t aspect_b, std::int16_t colour) {
    DrawState.current_colour = static_cast<std::uint16_t>(colour);
    DrawState.centre_row = row;
    DrawState.centre_col = column;
    DrawState.radius = radius;
    DrawState.aspect_a = aspect_a;
    DrawState.aspect_b = aspect_b;
    if (radius < 0 || aspect_a < 1 || aspect_b < 1) return;

    const std::int32_t k1 = static_cast<std::int32_t>(aspect_a) * 1000 / aspect_b;
    const std::int32_t k2 = static_cast<std::int32_t>(aspect_b) * 1000 / aspect_a;
    if (k1 > 32767 || k2 > 32767) return;  // a ratio beyond about 32 does not fit the scaled ratios
    DrawState.aspect_a = static_cast<std::int16_t>(k1);
    DrawState.aspect_b = static_cast<std::int16_t>(k2);

    // First phase: one group per row offset y.
    DrawState.prev_x = static_cast<std::uint16_t>(radius);
    std::int32_t v = static_cast<std::int32_t>(radius) * 1000;
    std::int16_t y = 0;
    std::int16_t x = 0;
    for (;;) {
        x = rounded(v);
        const bool on_axis = x <= 0;
        if (on_axis) x = 0;
        std::uint16_t c = static_cast<std::uint16_t>(x);
        do {
            row_group(y, static_cast<std::int16_t>(c));
            c = static_cast<std::uint16_t>(c + 1);
        } while (c < DrawState.prev_x);
        DrawState.prev_x = static_cast<std::uint16_t>(x);
        y = static_cast<std::int16_t>(y + 1);
        if (on_axis) return;

        const std::int32_t slope = static_cast<std::int32_t>(y) * k2 / x;
        if (slope >= k2) break;
        v -= slope;
    }

    // Second phase: one group per column offset, down to -1.
    DrawState.prev_y = static_cast<std::uint16_t>(y);
    std::int32_t w = static_cast<std::int32_t>(y) * 1000;
    x = static_cast<std::int16_t>(x - 1);
    for (;;) {
        const std::int16_t d0 = rounded(w);
        std::int16_t d = d0;
        std::int16_t last = d;
        for (;;) {
            column_group(d, x);
            last = d;
            if (d <= 0) break;
            d = static_cast<std::int16_t>(d - 1);
            if (static_cast<std::uint16_t>(d) <= DrawState.prev_y) break;
        }
        DrawState.prev_y = static_cast<std::uint16_t>(d0);
        if (x < 0) return;
        x = static_cast<std::int16_t>(x - 1);
        // Within the limits every group before the last lies at a row offset of at
        // least 1; a row offset that wrapped on a giant radius ends the curve instead.
        if (last <= 0) return;
        w += static_cast<std::int32_t>(x) * k1 / last;
    }
}
