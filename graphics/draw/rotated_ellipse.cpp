// draw_rotated_ellipse: 60 segments from the 6-degree sine table.
//
// Each point is the half-axes scaled by the table, pushed half a pixel
// outward, given its quarter's signs and rotated; products and sums are
// formed in the 80-bit extended format, rounded to single precision at each
// step, and the offsets truncated toward zero onto the centre.
#include "graphics/draw/rotated_ellipse.h"

#include <bit>
#include <cfloat>
#include <cstdint>

#include "graphics/draw/lines.h"

static_assert(LDBL_MANT_DIG == 64, "the rotated ellipse computes in the x87 80-bit extended format");

namespace {

// sin(6k degrees) in thousandths, k = 0 to 15; the cosines are the same table read backwards.
constexpr std::int16_t sine_thousandths[16] = {
    0, 105, 208, 309, 407, 500, 588, 669, 743, 809, 866, 914, 951, 978, 995, 1000,
};

// These five are stored one unit in the last place below the nearest single.
constexpr std::int16_t stored_one_below[] = {208, 407, 669, 809, 995};

constexpr float table_value(std::int16_t thousandths) {
    float value = static_cast<float>(thousandths) / 1000.0f;
    for (const std::int16_t low : stored_one_below) {
        if (low == thousandths) value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) - 1u);
    }
    return value;
}

struct SixDegreeTables {
    float sine[16];
    float cosine[16];
};

constexpr SixDegreeTables make_tables() {
    SixDegreeTables tables{};
    for (int k = 0; k < 16; ++k) {
        tables.sine[k] = table_value(sine_thousandths[k]);
        tables.cosine[k] = table_value(sine_thousandths[15 - k]);
    }
    return tables;
}

constexpr SixDegreeTables tables = make_tables();

static_assert(tables.sine[5] == 0.5f && tables.cosine[15] == 0.0f && tables.cosine[0] == 1.0f);
static_assert(tables.sine[2] < 0.208f && tables.cosine[1] < 0.995f && tables.sine[1] == 0.105f);

float single(long double value) { return static_cast<float>(value); }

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
    const long double s = tables.sine[i];
    const long double c = tables.cosine[i];

    constexpr int signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 15; ++k) {
        const float along_a = single(static_cast<long double>(a) * tables.sine[k] + 0.5L);
        const float along_b = single(static_cast<long double>(b) * tables.cosine[k] + 0.5L);
        const float next_a = single(static_cast<long double>(a) * tables.sine[k + 1] + 0.5L);
        const float next_b = single(static_cast<long double>(b) * tables.cosine[k + 1] + 0.5L);
        for (const auto& sign : signs) {
            const long double u = sign[0] * static_cast<long double>(along_a);
            const long double v = sign[1] * static_cast<long double>(along_b);
            const long double u2 = sign[0] * static_cast<long double>(next_a);
            const long double v2 = sign[1] * static_cast<long double>(next_b);
            const float x = single(u * c + v * s);
            const float y = single(-u * s + v * c);
            const float x2 = single(u2 * c + v2 * s);
            const float y2 = single(-u2 * s + v2 * c);
            draw_line(static_cast<std::int16_t>(row + truncated(y)), static_cast<std::int16_t>(column + truncated(x)),
                      static_cast<std::int16_t>(row + truncated(y2)), static_cast<std::int16_t>(column + truncated(x2)),
                      colour);
        }
    }
}
