// six_degree_tables.h - sin and cos of 0 to 90 degrees in 6-degree steps, three decimals, as floats.
#pragma once

#include <cstdint>

namespace six_degree_tables {

// sin(6k degrees) in thousandths, k = 0 to 15; the cosines are the same table read backwards.
inline constexpr std::int16_t sine_thousandths[16] = {
    0, 105, 208, 309, 407, 500, 588, 669, 743, 809, 866, 914, 951, 978, 995, 1000,
};

// These five are stored one unit in the last place below the nearest single.
inline constexpr std::int16_t stored_one_below[] = {208, 407, 669, 809, 995};

constexpr float table_value(std::int16_t thousandths) {
    float value = static_cast<float>(thousandths) / 1000.0f;
    for (const std::int16_t low : stored_one_below) {
        if (low == thousandths) value = __builtin_bit_cast(float, __builtin_bit_cast(std::uint32_t, value) - 1u);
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

inline constexpr SixDegreeTables tables = make_tables();

static_assert(tables.sine[5] == 0.5f && tables.cosine[15] == 0.0f && tables.cosine[0] == 1.0f);
static_assert(tables.sine[2] < 0.208f && tables.cosine[1] < 0.995f && tables.sine[1] == 0.105f);

}  // namespace six_degree_tables
