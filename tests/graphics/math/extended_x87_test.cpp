// Extended against the x87's own long double, over every value the turtle
// and the rotated ellipse can meet: each result must have the same sign,
// exponent and significand, and the floats and coordinates made from them
// must be the same. Built only where long double is the x87 format.
#include <gtest/gtest.h>

#include <cfloat>

#if LDBL_MANT_DIG == 64

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/draw/six_degree_tables.h"
#include "graphics/math/extended.h"
#include "graphics/turtle/degree_tables.h"

namespace {

// Sign, exponent and significand of both, in Extended's terms.
std::string describe(bool negative, std::int32_t exponent, std::uint64_t significand) {
    std::ostringstream text;
    text << (negative ? "-" : "+") << "0x" << std::hex << significand << std::dec << " * 2^" << exponent;
    return text.str();
}

bool same(Extended value, long double x87, std::string* difference) {
    unsigned char bytes[sizeof x87];
    std::memcpy(bytes, &x87, sizeof x87);
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, 8);
    const unsigned sign_exponent = bytes[8] | static_cast<unsigned>(bytes[9]) << 8;
    const bool negative = (sign_exponent & 0x8000u) != 0;
    const std::int32_t field = static_cast<std::int32_t>(sign_exponent & 0x7FFFu);
    const std::int32_t exponent = significand == 0 ? 0 : field - 16383 - 63;
    if (value.negative() == negative && value.exponent() == exponent && value.significand() == significand) return true;
    *difference = describe(value.negative(), value.exponent(), value.significand()) + " against the x87's " +
                  describe(negative, exponent, significand);
    return false;
}

// Counts the cases and keeps the first few mismatches, so a failure reads
// well without an assertion per case.
struct Tally {
    std::uint64_t cases = 0;
    std::uint64_t mismatches = 0;
    std::vector<std::string> first;

    void check(bool equal, const char* what, long long a, long long b, const std::string& difference = "") {
        ++cases;
        if (equal) return;
        if (++mismatches <= 5) first.push_back(std::string(what) + " " + std::to_string(a) + ", " + std::to_string(b) + " " + difference);
    }
    void check(Extended value, long double x87, const char* what, long long a, long long b) {
        std::string difference;
        const bool equal = same(value, x87, &difference);
        check(equal, what, a, b, difference);
    }
    void expect_none() const {
        EXPECT_EQ(mismatches, 0u) << "of " << cases << " cases";
        for (const std::string& line : first) ADD_FAILURE() << line;
        EXPECT_GT(cases, 0u);
    }
};

long double x87_from_parts(bool negative, std::int32_t exponent, std::uint64_t significand) {
    long double value = 0;
    unsigned char bytes[sizeof value] = {};
    std::memcpy(bytes, &significand, 8);
    const unsigned sign_exponent = (negative ? 0x8000u : 0) | static_cast<unsigned>(exponent + 63 + 16383);
    bytes[8] = static_cast<unsigned char>(sign_exponent);
    bytes[9] = static_cast<unsigned char>(sign_exponent >> 8);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

constexpr Extended (*portable_product)(Extended, Extended) = [](Extended a, Extended b) {
    return Extended::multiply(a, b, extended_detail::multiply_portable);
};

// Random full-width operands beyond what the library meets: sums at every
// exponent gap up to past 128 bits (where only sticky bits reach the
// rounding), products, float conversions reaching the subnormals, truncation.
TEST(ExtendedAgainstX87, RandomOperands) {
    Tally tally;
    std::mt19937_64 random(87);
    const auto operand = [&](std::int32_t exponent) {
        const std::uint64_t bits = random();
        // Some significands with long runs of zeros or ones, where ties and carries hide.
        std::uint64_t significand = bits | std::uint64_t{1} << 63;
        if (bits % 4 == 0) significand &= ~std::uint64_t{0} << (bits >> 58);
        if (bits % 4 == 1) significand |= ~std::uint64_t{0} >> (bits >> 58);
        const bool negative = (bits & 2) != 0;
        return std::pair{Extended::from_parts(negative, exponent, significand), x87_from_parts(negative, exponent, significand)};
    };
    for (int n = 0; n < 400'000; ++n) {
        const auto gap = static_cast<std::int32_t>(random() % 141);
        const auto [a, a87] = operand(static_cast<std::int32_t>(random() % 64) - 63);
        const auto [b, b87] = operand(a.exponent() - gap);
        tally.check(a + b, a87 + b87, "sum at gap", gap, n);
        tally.check(a - b, a87 - b87, "difference at gap", gap, n);
        tally.check(b - a, b87 - a87, "reversed difference at gap", gap, n);
        tally.check(a * b, a87 * b87, "product at gap", gap, n);
        tally.check(portable_product(a, b), a87 * b87, "portable product at gap", gap, n);
        if (a.exponent() < 0) tally.check(a.truncated() == static_cast<std::int64_t>(a87), "truncated", n, 0);

        const auto [f, f87] = operand(static_cast<std::int32_t>(random() % 300) - 150 - 63 - 40);
        tally.check(__builtin_bit_cast(std::uint32_t, f.to_float()) == __builtin_bit_cast(std::uint32_t, static_cast<float>(f87)),
                    "to float", n, 0);
    }
    tally.expect_none();
}

// Every 16-bit distance times every entry of the degree tables (the cosines
// are the same values), with both signs the quadrants give, through both
// forms of the 128-bit product.
TEST(ExtendedAgainstX87, TurtleProducts) {
    Tally tally;
    for (const double magnitude : degree_tables::tables.sine) {
        for (const double value : {magnitude, -magnitude}) {
            const Extended factor(value);
            for (std::int32_t distance = -32768; distance <= 32767; ++distance) {
                const long double x87 = static_cast<long double>(distance) * value;
                const Extended d(distance);
                tally.check(d * factor, x87, "distance x table value", distance, static_cast<long long>(value * 100));
                tally.check(portable_product(d, factor), x87, "portable product", distance, static_cast<long long>(value * 100));
            }
        }
    }
    tally.expect_none();
}

// The sums the turtle forms: every column it can stand on (0 to 319) plus
// every product whose end lies on the screen or a pixel beyond it, and every
// row (0 to 199) minus such a product, truncated as turtle_forward does.
// Negative table values give the same set: c + d x (-t) = c + (-d) x t.
class TurtleSums : public ::testing::TestWithParam<int> {};

TEST_P(TurtleSums, MatchTheX87) {
    Tally tally;
    const double value = degree_tables::tables.sine[GetParam()];
    const Extended factor(value);
    const auto check_line = [&](int start, int extent, bool subtract) {
        // Distances whose exact end start +/- d x value lies in [-2, extent + 2].
        const double reach_low = (subtract ? start - extent - 2 : -2 - start) / value;
        const double reach_high = (subtract ? start + 2 : extent + 2 - start) / value;
        const auto low = static_cast<std::int32_t>(reach_low < -32768 ? -32768 : reach_low - 1);
        const auto high = static_cast<std::int32_t>(reach_high > 32767 ? 32767 : reach_high + 1);
        const Extended origin(start);
        for (std::int32_t distance = low; distance <= high; ++distance) {
            const long double product = static_cast<long double>(distance) * value;
            const long double x87 = subtract ? static_cast<long double>(start) - product
                                             : static_cast<long double>(start) + product;
            const Extended along = Extended(distance) * factor;
            const Extended sum = subtract ? origin - along : origin + along;
            tally.check(sum, x87, subtract ? "row - distance x value" : "column + distance x value", start, distance);
            tally.check(static_cast<std::int16_t>(sum.truncated()) ==
                            static_cast<std::int16_t>(static_cast<std::int64_t>(x87)),
                        "truncated", start, distance);
        }
    };
    for (int column = 0; column < 320; ++column) check_line(column, 319, false);
    for (int row = 0; row < 200; ++row) check_line(row, 199, true);
    tally.expect_none();
}

// Each distinct non-zero table value once (at 0 the sum is the start itself).
std::vector<int> distinct_angles() {
    std::vector<int> angles;
    for (int a = 1; a <= 90; ++a) {
        if (degree_tables::tables.sine[a] != degree_tables::tables.sine[a - 1]) angles.push_back(a);
    }
    return angles;
}

INSTANTIATE_TEST_SUITE_P(DistinctTableValues, TurtleSums, ::testing::ValuesIn(distinct_angles()));

using six_degree_tables::tables;

float x87_single(long double value) { return static_cast<float>(value); }

std::uint32_t bits(float value) { return __builtin_bit_cast(std::uint32_t, value); }

// Every 16-bit half-axis times every 6-degree table value, pushed out half a pixel.
TEST(ExtendedAgainstX87, EllipseScaledHalfAxes) {
    Tally tally;
    for (const float value : tables.sine) {
        for (std::int32_t a = -32768; a <= 32767; ++a) {
            const long double x87 = static_cast<long double>(a) * value + 0.5L;
            const Extended sum = Extended(a) * Extended(value) + Extended(0.5);
            tally.check(sum, x87, "half-axis x value + 0.5", a, static_cast<long long>(value * 1000));
            tally.check(bits(sum.to_float()) == bits(x87_single(x87)), "to float", a, static_cast<long long>(value * 1000));
        }
    }
    tally.expect_none();
}

// The rotation of every point of every ellipse that fits on the screen
// (half-axes 0 to 160) at one table angle: x = u c + v s, y = -u s + v c in
// each quarter, rounded to float as draw_rotated_ellipse does.
class EllipseRotation : public ::testing::TestWithParam<int> {};

TEST_P(EllipseRotation, MatchesTheX87) {
    const int i = GetParam();
    const long double s87 = tables.sine[i], c87 = tables.cosine[i];
    const Extended s(tables.sine[i]), c(tables.cosine[i]);
    const Extended half(0.5);
    constexpr int signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    std::uint64_t cases = 0, mismatches = 0;
    for (int k = 0; k < 16; ++k) {
        for (std::int16_t a = 0; a <= 160; ++a) {
            const float along_a = (Extended(a) * Extended(tables.sine[k]) + half).to_float();
            const float along87_a = x87_single(static_cast<long double>(a) * tables.sine[k] + 0.5L);
            for (std::int16_t b = 0; b <= 160; ++b) {
                const float along_b = (Extended(b) * Extended(tables.cosine[k]) + half).to_float();
                const float along87_b = x87_single(static_cast<long double>(b) * tables.cosine[k] + 0.5L);
                for (const auto& sign : signs) {
                    const long double u87 = sign[0] * static_cast<long double>(along87_a);
                    const long double v87 = sign[1] * static_cast<long double>(along87_b);
                    const Extended u = Extended(sign[0]) * Extended(along_a);
                    const Extended v = Extended(sign[1]) * Extended(along_b);
                    const bool x_same = bits((u * c + v * s).to_float()) == bits(x87_single(u87 * c87 + v87 * s87));
                    const bool y_same = bits((-u * s + v * c).to_float()) == bits(x87_single(-u87 * s87 + v87 * c87));
                    cases += 2;
                    if (!x_same || !y_same) {
                        if (++mismatches <= 5) ADD_FAILURE() << "k " << k << " a " << a << " b " << b << " signs " << sign[0] << sign[1];
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0u) << "of " << cases << " cases";
}

INSTANTIATE_TEST_SUITE_P(TableAngles, EllipseRotation, ::testing::Range(0, 16));

}  // namespace

#else

TEST(ExtendedAgainstX87, NeedsTheX87) { GTEST_SKIP() << "long double is not the x87 format on this target"; }

#endif
