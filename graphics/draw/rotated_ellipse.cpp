// draw_rotated_ellipse: 60 segments from the 6-degree sine table.
//
// Each point is the half-axes scaled by the table, pushed half a pixel
// outward, given its quarter's signs and rotated; products and sums are
// formed in the extended format (64-bit significand), rounded to single
// precision at each step, and the offsets truncated toward zero onto the centre.
#include "graphics/draw/rotated_ellipse.h"

#include <cstdint>

#include "graphics/draw/lines.h"
#include "graphics/draw/six_degree_tables.h"
#include "graphics/math/extended.h"

namespace {

using six_degree_tables::tables;

// The half-axis times a table value, pushed out half a pixel, in single precision.
float scaled(std::int16_t half_axis, float value) {
    return (Extended(half_axis) * Extended(value) + Extended(0.5)).to_float();
}

Extended signed_value(int sign, float value) { return Extended(sign) * Extended(value); }

// p q + r t in single precision.
float sum_of_products(Extended p, Extended q, Extended r, Extended t) { return (p * q + r * t).to_float(); }

std::int16_t truncated(float value) { return static_cast<std::int16_t>(static_cast<std::int32_t>(value)); }

}  // namespace

void draw_rotated_ellipse(std::int16_t row, std::int16_t column, std::int16_t angle, std::int16_t a,
                          std::int16_t b, std::int16_t colour) {
    // The table covers 0 to 95 degrees. Any other angle is first reduced
    // modulo 180 (an ellipse is the same turned half a turn); from 96 up, a
    // turn by 90 + t is the turn by t with the half-axes exchanged.
    std::int32_t turn = angle % 180;
    if (turn < 0) turn += 180;
    if (turn >= 96) {
        turn -= 90;
        const std::int16_t swap = a;
        a = b;
        b = swap;
    }
    const std::int32_t i = turn / 6;
    const Extended s(tables.sine[i]);
    const Extended c(tables.cosine[i]);

    constexpr int signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 15; ++k) {
        const float along_a = scaled(a, tables.sine[k]);
        const float along_b = scaled(b, tables.cosine[k]);
        const float next_a = scaled(a, tables.sine[k + 1]);
        const float next_b = scaled(b, tables.cosine[k + 1]);
        for (const auto& sign : signs) {
            const Extended u = signed_value(sign[0], along_a);
            const Extended v = signed_value(sign[1], along_b);
            const Extended u2 = signed_value(sign[0], next_a);
            const Extended v2 = signed_value(sign[1], next_b);
            const float x = sum_of_products(u, c, v, s);
            const float y = sum_of_products(-u, s, v, c);
            const float x2 = sum_of_products(u2, c, v2, s);
            const float y2 = sum_of_products(-u2, s, v2, c);
            draw_line(static_cast<std::int16_t>(row + truncated(y)), static_cast<std::int16_t>(column + truncated(x)),
                      static_cast<std::int16_t>(row + truncated(y2)), static_cast<std::int16_t>(column + truncated(x2)),
                      colour);
        }
    }
}
