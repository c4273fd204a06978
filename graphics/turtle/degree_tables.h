// degree_tables.h - sin and cos of 0 to 90 whole degrees, two decimals, as doubles.
//
// Each value is the double nearest its two decimals, except for the stored
// values listed in units_above: those sit one or two units in the last place
// above the nearest double, and several turtle moves depend on it.
#pragma once

#include <cstdint>

namespace degree_tables {

// sin a in hundredths, a = 0 to 90.
inline constexpr std::uint8_t sine_hundredths[91] = {
    //  0    1    2    3    4    5    6    7    8    9
        0,   2,   3,   5,   7,   9,  10,  12,  14,  16,  //  0
       17,  19,  21,  22,  24,  26,  28,  29,  31,  33,  // 10
       34,  36,  37,  39,  41,  42,  44,  45,  47,  48,  // 20
       50,  52,  53,  54,  56,  57,  59,  60,  62,  63,  // 30
       64,  66,  67,  68,  69,  71,  72,  73,  74,  75,  // 40
       77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  // 50
       87,  87,  88,  89,  90,  91,  91,  92,  93,  93,  // 60
       94,  95,  95,  96,  96,  97,  97,  97,  98,  98,  // 70
       98,  99,  99,  99,  99, 100, 100, 100, 100, 100,  // 80
      100,                                              // 90
};

struct StoredAbove {
    std::uint8_t hundredths;
    std::uint8_t units;  // units in the last place above the nearest double
};

inline constexpr StoredAbove units_above[] = {
    {3, 1},  {12, 1}, {24, 1}, {31, 1}, {47, 1}, {48, 1}, {57, 1}, {69, 1}, {81, 1},
    {82, 1}, {83, 1}, {91, 1}, {94, 1}, {95, 1}, {96, 1}, {21, 2}, {41, 2}, {71, 2},
};

constexpr double stored_value(std::uint8_t hundredths) {
    double value = hundredths / 100.0;
    for (const StoredAbove& above : units_above) {
        if (above.hundredths == hundredths) {
            value = __builtin_bit_cast(double, __builtin_bit_cast(std::uint64_t, value) + above.units);
        }
    }
    return value;
}

struct Tables {
    double sine[91];
    double cosine[91];
};

constexpr Tables make_tables() {
    Tables tables{};
    for (int a = 0; a <= 90; ++a) {
        tables.sine[a] = stored_value(sine_hundredths[a]);
        tables.cosine[a] = stored_value(sine_hundredths[90 - a]);  // cos a = sin (90 - a)
    }
    return tables;
}

inline constexpr Tables tables = make_tables();

}  // namespace degree_tables
