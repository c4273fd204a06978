// Extended on any host: exact conversions, rounding to nearest even in
// products, sums and the conversion to float, truncation, signed zeros, and
// the portable 128-bit product against the native one.
#include "graphics/math/extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace {

// Checks the arithmetic of Extended through its sign, exponent and 64-bit significand instead of
// through printed or rounded values. Most tests are tables of cases: the value is computed while
// the table is built, and a loop then compares it with parts, float bits or an integer worked out
// by hand. The conversions come first because later cases build their operands with them. The
// 128-bit product underneath is checked separately, by comparing two implementations. This
// constant is the smallest normalised significand, so 1 is top_bit with exponent -63.
constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// A value is significand x 2^exponent, with the sign apart. A non-zero significand has bit 63 set,
// which leaves one form per value: 5 is 5 x 2^61 with exponent -61. Zero has exponent and
// significand 0 and keeps its sign.
struct Parts {
    bool negative;
    std::int32_t exponent;
    std::uint64_t significand;
};

Parts parts(Extended value) { return {value.negative(), value.exponent(), value.significand()}; }

// Compares field by field, so a failure names the part that is wrong, and -0 is told from +0,
// which an ordinary comparison of values would treat as equal.
void expect_parts(Extended value, Parts expected, const char* what) {
    EXPECT_EQ(value.negative(), expected.negative) << what;
    EXPECT_EQ(value.exponent(), expected.exponent) << what;
    EXPECT_EQ(value.significand(), expected.significand) << std::hex << what << " significand " << value.significand();
}

// 2^power as an Extended.
Extended power_of_two(std::int32_t power) { return Extended::from_parts(false, power - 63, top_bit); }

// Comparing patterns tells -0 from +0 and shows a result that is one unit off.
std::uint32_t float_bits(float value) { return __builtin_bit_cast(std::uint32_t, value); }

TEST(Extended, ConversionsAreExact) {
    struct Case {
        const char* what;
        Extended value;
        Parts expected;
    };
    // The minimum of int64 is listed because its magnitude, 2^63, does not fit in the signed type.
    // Subnormals must come out normalised: the largest double one is (2^52 - 1) x 2^-1074, and
    // moving it up 12 bits to reach bit 63 lowers the exponent to -1086, written here as -1023 -
    // 63.
    const Case cases[] = {
        {"int 0", Extended(0), {false, 0, 0}},
        {"int 1", Extended(1), {false, -63, top_bit}},
        {"int -3", Extended(-3), {true, -62, 3 * (top_bit >> 1)}},
        {"int16 min", Extended(std::int16_t{-32768}), {true, -48, top_bit}},
        {"int64 min", Extended(std::numeric_limits<std::int64_t>::min()), {true, 0, top_bit}},
        {"int64 max", Extended(std::numeric_limits<std::int64_t>::max()), {false, -1, ~std::uint64_t{0} - 1}},
        {"uint64 max", Extended(~std::uint64_t{0}), {false, 0, ~std::uint64_t{0}}},
        {"float 0.5", Extended(0.5f), {false, -64, top_bit}},
        {"float -0", Extended(-0.0f), {true, 0, 0}},
        {"float 0.105", Extended(0.105f), {false, -67, std::uint64_t{0xD70A3D} << 40}},
        {"float smallest subnormal", Extended(std::numeric_limits<float>::denorm_min()), {false, -149 - 63, top_bit}},
        {"float max", Extended(std::numeric_limits<float>::max()), {false, 127 - 63, std::uint64_t{0xFFFFFF} << 40}},
        {"double 0.1", Extended(0.1), {false, -67, 0xCCCC'CCCC'CCCC'D000u}},
        {"double -0", Extended(-0.0), {true, 0, 0}},
        {"double -1.5", Extended(-1.5), {true, -63, 3 * (top_bit >> 1)}},
        {"double smallest subnormal", Extended(std::numeric_limits<double>::denorm_min()), {false, -1074 - 63, top_bit}},
        {"double largest subnormal", Extended(std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min()),
         {false, -1023 - 63, ((std::uint64_t{1} << 52) - 1) << 12}},
        {"double max", Extended(std::numeric_limits<double>::max()), {false, 1023 - 63, ~std::uint64_t{0} << 11}},
    };
    for (const Case& c : cases) expect_parts(c.value, c.expected, c.what);
}

// Each float converts exactly and back unchanged, subnormals and zeros included.
TEST(Extended, FloatsRoundTrip) {
    // Stops before 0x7F800000, the pattern of infinity. The step is 499, so each binade of 2^23
    // patterns gives about 16,800 samples, and since it is odd the lowest bits vary too. The first
    // pass, bits 0, gives both zeros.
    for (std::uint64_t bits = 0; bits < 0x7F80'0000u; bits += 0x1F3) {  // finite floats, a sample of each binade
        for (const std::uint32_t sign : {0u, 0x8000'0000u}) {
            const std::uint32_t pattern = static_cast<std::uint32_t>(bits) | sign;
            EXPECT_EQ(float_bits(Extended(__builtin_bit_cast(float, pattern)).to_float()), pattern) << std::hex << pattern;
        }
    }
}

TEST(Extended, ToFloatRoundsOnceToNearestEven) {
    struct Case {
        const char* what;
        Extended value;
        std::uint32_t expected;
    };
    const Extended one(1);
    // The inputs must be exact in Extended, so that to_float does the only rounding; the widest, 1
    // + 2^-24 + 2^-60, needs 61 of the 64 bits. 1 + 2^-24 lies midway between 1 and the next
    // float, 1 + 2^-23, and goes to the even pattern 0x3F800000. The largest float has units of
    // 2^104, so adding 2^102 rounds back to it, while 2^103 is a tie that carries into infinity.
    const Case cases[] = {
        {"tie down to even", one + power_of_two(-24), 0x3F80'0000u},
        {"tie up to even", one + power_of_two(-23) + power_of_two(-24), 0x3F80'0002u},
        // Just above the tie; through double it would round to the tie first, then down to 1.
        {"one rounding, not two", one + power_of_two(-24) + power_of_two(-60), 0x3F80'0001u},
        {"carry into the exponent", Extended::from_parts(false, -63, ~std::uint64_t{0}), 0x4000'0000u},
        {"negative", -(one + power_of_two(-23) + power_of_two(-24)), 0xBF80'0002u},
        {"largest float", Extended(std::numeric_limits<float>::max()) + power_of_two(102), 0x7F7F'FFFFu},
        {"tie above the largest: infinity", Extended(std::numeric_limits<float>::max()) + power_of_two(103), 0x7F80'0000u},
        {"beyond the range", -power_of_two(200), 0xFF80'0000u},
        {"smallest subnormal", power_of_two(-149), 0x0000'0001u},
        {"half the smallest: tie to zero", power_of_two(-150), 0x0000'0000u},
        {"above half the smallest", power_of_two(-150) + power_of_two(-200), 0x0000'0001u},
        {"1.5 units: tie to 2", Extended(3) * power_of_two(-150), 0x0000'0002u},
        {"subnormal carried to the smallest normal", power_of_two(-126) - power_of_two(-180), 0x0080'0000u},
        {"far below", power_of_two(-400), 0x0000'0000u},
        {"negative zero", -Extended(0), 0x8000'0000u},
    };
    for (const Case& c : cases) EXPECT_EQ(float_bits(c.value.to_float()), c.expected) << c.what;
}

TEST(Extended, SumsRoundOnceToNearestEven) {
    struct Case {
        const char* what;
        Extended value;
        Parts expected;
    };
    const Extended big = Extended::from_parts(false, 0, top_bit);  // 2^63: its units are whole
    // An odd last bit makes a tie go up: 2^63 + 1.5 lies midway between 2^63 + 1 and 2^63 + 2, and
    // the second is even.
    const Extended odd = Extended::from_parts(false, 0, top_bit + 1);
    const Extended half(0.5);
    const Extended one(1);
    // The addends around the tie are 0.5 + 2^-64 and 0.5 - 2^-65, just over and just under half a
    // unit of big. After a carry out the unit is 2: 2^64 - 1 + 2 = 2^64 + 1 is a tie that falls to
    // 2^64, while adding 4 gives 2^64 + 3, a tie that rises to 2^64 + 4. The cancellation case
    // leaves 2^-52, which must be shifted up again until bit 63 is set.
    const Case cases[] = {
        {"tie stays even", big + half, {false, 0, top_bit}},
        {"tie rounds up to even", odd + half, {false, 0, top_bit + 2}},
        {"above the tie", big + Extended::from_parts(false, -64, top_bit + 1), {false, 0, top_bit + 1}},
        {"below the tie", big + Extended::from_parts(false, -65, ~std::uint64_t{0}), {false, 0, top_bit}},
        {"carry out", Extended(~std::uint64_t{0}) + Extended(~std::uint64_t{0}), {false, 1, ~std::uint64_t{0}}},
        {"carry out to a power of two", Extended(~std::uint64_t{0}) + one, {false, 1, top_bit}},
        {"carry out, tie stays even", Extended(~std::uint64_t{0}) + Extended(2), {false, 1, top_bit}},
        {"carry out, tie rounds up", Extended(~std::uint64_t{0}) + Extended(4), {false, 1, top_bit + 2}},
        // 1 - 2^-65 exactly is a tie between 1 and 1 - 2^-64; a little more
        // taken away, held only as a sticky bit, decides for 1 - 2^-64.
        {"difference tie", one - Extended::from_parts(false, -128, top_bit), {false, -63, top_bit}},
        {"difference below the tie", one - Extended::from_parts(false, -128, top_bit + 1), {false, -64, ~std::uint64_t{0}}},
        {"far smaller addend", one + power_of_two(-300), {false, -63, top_bit}},
        {"far smaller subtrahend", one - power_of_two(-300), {false, -63, top_bit}},
        {"cancellation to few bits", Extended(1.0000000000000002) - one, {false, -52 - 63, top_bit}},
        {"negative sum", Extended(-3) + Extended(1), {true, -62, top_bit}},
        {"x - x is +0", Extended(-7.25) - Extended(-7.25), {false, 0, 0}},
        {"-0 + -0 is -0", Extended(-0.0) + Extended(-0.0), {true, 0, 0}},
        {"+0 + -0 is +0", Extended(0.0) + Extended(-0.0), {false, 0, 0}},
        {"x + -0 is x", Extended(-2) + Extended(-0.0), {true, -62, top_bit}},
        {"-0 + x is x", Extended(-0.0) + Extended(5), {false, -61, 5 * (top_bit >> 2)}},
    };
    for (const Case& c : cases) expect_parts(c.value, c.expected, c.what);
}

// Ties in products: factors odd x 2^31 and odd x 2^32 leave exactly half a
// unit below the 64 kept bits.
TEST(Extended, ProductsRoundOnceToNearestEven) {
    // 33 one bits. Shifted left by 31 they reach bit 63, so the operand is already normalised and
    // has exponent 0.
    const std::uint64_t odd33 = (std::uint64_t{1} << 33) - 1;
    struct Case {
        const char* what;
        Extended value;
        Parts expected;
    };
    // For the first tie, (2^33 - 1)(2^32 - 1) = 2^65 - 3 x 2^32 + 1 has 65 bits, and dropping the
    // last leaves 2^64 - 3 x 2^31 and a half; that is even, so it stays. With 2^32 - 3 the kept
    // part is 2^64 - 7 x 2^31 + 1, odd, so it goes up by one. Keeping the upper 64 of 128 bits
    // gives exponent 64; 2^32 x 2^32 has a product one bit shorter, so it is moved up by one and
    // ends with exponent 1.
    const Case cases[] = {
        {"tie stays even", Extended(odd33 << 31) * Extended(((std::uint64_t{1} << 32) - 1) << 32),
         {false, 64, ~std::uint64_t{0} - 3 * (std::uint64_t{1} << 31) + 1}},
        {"tie rounds up to even", Extended(odd33 << 31) * Extended(((std::uint64_t{1} << 32) - 3) << 32),
         {false, 64, ~std::uint64_t{0} - 7 * (std::uint64_t{1} << 31) + 3}},
        // (2^64 - 1)^2 = 2^128 - 2^65 + 1: the low 1 is dropped.
        {"below half a unit", Extended(~std::uint64_t{0}) * Extended(~std::uint64_t{0}), {false, 64, ~std::uint64_t{0} - 1}},
        // (2^63 + 1)(2^64 - 2) = 2^127 - 2 rounds up to 2^127.
        {"rounding carries to a power of two", Extended(top_bit + 1) * Extended(~std::uint64_t{0} - 1), {false, 64, top_bit}},
        {"exact power of two", Extended(std::uint64_t{1} << 32) * Extended(std::uint64_t{1} << 32), {false, 1, top_bit}},
        {"exact", Extended(-0.25) * Extended(12), {true, -62, 3 * (top_bit >> 1)}},
        {"sign of a zero product", Extended(-3) * Extended(0.0), {true, 0, 0}},
        {"negative times negative", Extended(-0.5f) * Extended(-0.5), {false, -65, top_bit}},
    };
    for (const Case& c : cases) expect_parts(c.value, c.expected, c.what);
}

TEST(Extended, TruncatesTowardZero) {
    struct Case {
        Extended value;
        std::int64_t expected;
    };
    // The fraction is dropped, never rounded: 1 - 2^-64 has all 64 bits set and still gives 0.
    // -2^63 is in range and equals the minimum of int64, so its result is the same number that
    // marks the out-of-range cases.
    const Case cases[] = {
        {Extended(2.999), 2},
        {Extended(-2.999), -2},
        {Extended(-0.5), 0},
        {Extended(0.0), 0},
        {Extended(-0.0), 0},
        {power_of_two(-100), 0},
        {Extended(65535.5), 65535},
        {Extended(-32768.75), -32768},
        {Extended(1) - power_of_two(-64), 0},
        {power_of_two(62), std::int64_t{1} << 62},
        {Extended(std::numeric_limits<std::int64_t>::max() - 1023), std::numeric_limits<std::int64_t>::max() - 1023},
        {power_of_two(63), std::numeric_limits<std::int64_t>::min()},  // out of range: integer indefinite
        {-power_of_two(63), std::numeric_limits<std::int64_t>::min()},
        {power_of_two(1000), std::numeric_limits<std::int64_t>::min()},
    };
    // The cases carry no label, so the exponent is printed to tell them apart.
    for (const Case& c : cases) EXPECT_EQ(c.value.truncated(), c.expected) << parts(c.value).exponent;
}

// The product of four 32 x 32-bit halves against the target's own 128-bit
// product: edge patterns for every carry between the columns, then random pairs.
TEST(Extended, PortableProductMatchesNative) {
#ifdef __SIZEOF_INT128__
    // The values have 32-bit halves that are zero, one, all ones or only the top bit. With all
    // ones, each partial product is 2^64 - 2^33 + 1, so adding two of them already overflows 64
    // bits, and a lost carry shows in the high word.
    const std::uint64_t edges[] = {0,
                                   1,
                                   0xFFFF'FFFFu,
                                   0x1'0000'0000u,
                                   0xFFFF'FFFF'0000'0000u,
                                   0x8000'0000'8000'0000u,
                                   0x7FFF'FFFF'FFFF'FFFFu,
                                   top_bit,
                                   ~std::uint64_t{0},
                                   ~std::uint64_t{0} - 1};
    // Both words must agree: the high one holds the kept bits, and the low one decides how they
    // are rounded.
    const auto same = [](std::uint64_t a, std::uint64_t b) {
        const extended_detail::Wide portable = extended_detail::multiply_portable(a, b);
        const extended_detail::Wide native = extended_detail::multiply_native(a, b);
        return portable.high == native.high && portable.low == native.low;
    };
    // Ordered pairs, 10 x 10, so two different values are multiplied both ways round.
    for (const std::uint64_t a : edges) {
        for (const std::uint64_t b : edges) EXPECT_TRUE(same(a, b)) << std::hex << a << " x " << b;
    }
    // The fixed seed gives the same million pairs on each run, so a failure can be repeated.
    std::mt19937_64 random(14);
    for (int n = 0; n < 1'000'000; ++n) {
        const std::uint64_t a = random(), b = random();
        // ASSERT ends the test at the first mismatch; EXPECT could print up to a million of them.
        ASSERT_TRUE(same(a, b)) << std::hex << a << " x " << b;
    }
#else
    GTEST_SKIP() << "no native 128-bit product on this target; the portable one is the only one";
#endif
}

// The type works at compile time too, as the constant tables may want.
static_assert((Extended(3) * Extended(0.5) + Extended(0.25f)).truncated() == 1);
// A failure here stops the build, as does a step of the conversion that cannot run in a constant
// expression. -7 is exact in float, so comparing with == is sound.
static_assert(Extended(-7).to_float() == -7.0f);

}  // namespace
