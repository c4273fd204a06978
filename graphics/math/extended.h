// Extended: the 8087's extended format done exactly in integer arithmetic.
//
// A value is (-1)^negative x significand x 2^exponent, the significand a
// 64-bit integer with its top bit set (zero for zero). Products and sums are
// rounded once to a 64-bit significand, to nearest with ties to even, as the
// coprocessor does at its default precision; conversions from integers,
// float and double are exact and the conversion to float rounds once. Only
// shifts, additions and 32 x 32-bit multiplications are used (no 64-bit
// division), so every compiler and CPU, 16-bit real mode included, gives the
// same bits without runtime helpers.
//
// The exponent is a 32-bit integer, far wider than the 8087's 15 bits, and
// the library's values stay nowhere near its limits. Values are finite:
// infinities and NaNs are not represented.
#pragma once

#include <cstdint>
#include <type_traits>

namespace extended_detail {

// A 128-bit unsigned integer as two halves.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// The full product from four 32 x 32-bit products; every target has these.
constexpr Wide multiply_portable(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t half = 0xFFFF'FFFFu;
    const std::uint64_t a_low = a & half, a_high = a >> 32;
    const std::uint64_t b_low = b & half, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t high_high = a_high * b_high;
    // The middle column: three 32-bit values, so its carry fits easily.
    const std::uint64_t middle = (low_low >> 32) + (low_high & half) + (high_low & half);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & half)};
}

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Native128;

// The same product where the target multiplies 64 x 64 bits natively.
constexpr Wide multiply_native(std::uint64_t a, std::uint64_t b) {
    const Native128 product = static_cast<Native128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline constexpr Wide (*multiply_wide)(std::uint64_t, std::uint64_t) = multiply_native;
#else
inline constexpr Wide (*multiply_wide)(std::uint64_t, std::uint64_t) = multiply_portable;
#endif

// Leading zero bits of a non-zero value.
constexpr int leading_zeros(std::uint64_t value) {
    int count = 0;
    for (int step = 32; step > 0; step /= 2) {
        if ((value >> (64 - step)) == 0) {
            count += step;
            value <<= step;
        }
    }
    return count;
}

// value / 2^shift rounded to nearest, ties to even; any shift.
constexpr std::uint64_t rounded_shift(std::uint64_t value, std::uint32_t shift) {
    if (shift == 0) return value;
    if (shift > 64) return 0;  // below a quarter of a unit
    const std::uint64_t quotient = shift == 64 ? 0 : value >> shift;
    const std::uint64_t remainder = shift == 64 ? value : value & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
    return quotient + (up ? 1 : 0);
}

}  // namespace extended_detail

class Extended {
public:
    using WideMultiply = extended_detail::Wide (*)(std::uint64_t, std::uint64_t);

    constexpr Extended() = default;  // +0

    template <typename Integer>
        requires std::is_integral_v<Integer>
    constexpr explicit Extended(Integer value) {
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if constexpr (std::is_signed_v<Integer>) {
            if (value < 0) {
                negative_ = true;
                magnitude = 0 - magnitude;
            }
        }
        set_normalised(magnitude, 0);
    }

    constexpr explicit Extended(float value) {
        const auto bits = __builtin_bit_cast(std::uint32_t, value);
        negative_ = (bits >> 31) != 0;
        const auto field = static_cast<std::int32_t>((bits >> 23) & 0xFF);
        std::uint64_t fraction = bits & 0x7F'FFFFu;
        if (field != 0) fraction |= 0x80'0000u;
        set_normalised(fraction, (field == 0 ? 1 : field) - 150);
    }

    constexpr explicit Extended(double value) {
        const auto bits = __builtin_bit_cast(std::uint64_t, value);
        negative_ = (bits >> 63) != 0;
        const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
        std::uint64_t fraction = bits & 0xF'FFFF'FFFF'FFFFu;
        if (field != 0) fraction |= 0x10'0000'0000'0000u;
        set_normalised(fraction, (field == 0 ? 1 : field) - 1075);
    }

    // significand x 2^exponent, normalised; no rounding.
    static constexpr Extended from_parts(bool negative, std::int32_t exponent, std::uint64_t significand) {
        Extended result;
        result.negative_ = negative;
        result.set_normalised(significand, exponent);
        return result;
    }

    constexpr bool negative() const { return negative_; }
    constexpr std::int32_t exponent() const { return exponent_; }
    constexpr std::uint64_t significand() const { return significand_; }
    constexpr bool is_zero() const { return significand_ == 0; }

    // Rounded once to the nearest float, ties to even; overflow gives infinity.
    constexpr float to_float() const {
        const std::uint32_t sign = negative_ ? 0x8000'0000u : 0;
        if (significand_ == 0) return __builtin_bit_cast(float, sign);
        const std::int32_t top = exponent_ + 63;  // the value lies in [2^top, 2^(top+1))
        std::uint32_t bits = 0x7F80'0000u;        // infinity
        if (top < -126) {
            // Subnormal: whole units of 2^-149; a carry into bit 23 makes the
            // smallest normal number, as its bit pattern says.
            const std::int64_t shift = -149 - static_cast<std::int64_t>(exponent_);
            bits = static_cast<std::uint32_t>(
                extended_detail::rounded_shift(significand_, shift > 65 ? 65u : static_cast<std::uint32_t>(shift)));
        } else if (top <= 127) {
            // 24 bits with the leading one, which lands in the exponent field:
            // a rounding carry out of the significand steps the exponent.
            const auto rounded = static_cast<std::uint32_t>(extended_detail::rounded_shift(significand_, 40));
            bits = (static_cast<std::uint32_t>(top + 126) << 23) + rounded;
        }
        return __builtin_bit_cast(float, sign | bits);
    }

    // Toward zero; beyond the 64-bit range the 8087's integer indefinite, -2^63.
    constexpr std::int64_t truncated() const {
        if (significand_ == 0 || exponent_ <= -64) return 0;
        if (exponent_ >= 0) return INT64_MIN;
        const std::uint64_t magnitude = significand_ >> -exponent_;
        return negative_ ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    }

    constexpr Extended operator-() const {
        Extended result = *this;
        result.negative_ = !negative_;
        return result;
    }

    friend constexpr Extended operator*(Extended a, Extended b) {
        return multiply(a, b, extended_detail::multiply_wide);
    }

    // The product with a chosen 128-bit multiplication, so that both forms can be checked.
    static constexpr Extended multiply(Extended a, Extended b, WideMultiply wide_multiply) {
        const bool negative = a.negative_ != b.negative_;
        if (a.significand_ == 0 || b.significand_ == 0) return zero(negative);
        extended_detail::Wide product = wide_multiply(a.significand_, b.significand_);
        std::int32_t exponent = a.exponent_ + b.exponent_ + 64;
        if ((product.high >> 63) == 0) {  // both factors are at least 2^63: one shift normalises
            product = {(product.high << 1) | (product.low >> 63), product.low << 1};
            exponent -= 1;
        }
        return rounded(negative, exponent, product);
    }

    friend constexpr Extended operator+(Extended a, Extended b) {
        if (b.significand_ == 0) return a.significand_ == 0 ? zero(a.negative_ && b.negative_) : a;
        if (a.significand_ == 0) return b;
        if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
            const Extended larger = b;
            b = a;
            a = larger;
        }
        // Both in 128 bits, a's significand in the high half. Bits of b shifted
        // past the end are kept as a sticky one in the lowest bit: 62 bits below
        // the rounding bit, it settles the rounding as the lost bits would.
        const std::int64_t gap = static_cast<std::int64_t>(a.exponent_) - b.exponent_;
        const extended_detail::Wide smaller = jammed_shift(b.significand_, gap > 128 ? 128u : static_cast<std::uint32_t>(gap));
        std::int32_t exponent = a.exponent_;
        extended_detail::Wide sum{};
        if (a.negative_ == b.negative_) {
            sum = {a.significand_ + smaller.high, smaller.low};
            if (sum.high < a.significand_) {
                // Carry out: one place right. Only a gap under 64 can carry, so
                // the low half holds b's bits shifted left and loses a zero.
                sum = {(sum.high >> 1) | (std::uint64_t{1} << 63), (sum.low >> 1) | (sum.high << 63)};
                exponent += 1;
            }
        } else {
            sum = {a.significand_ - smaller.high - (smaller.low != 0 ? 1 : 0), 0 - smaller.low};
            if (sum.high == 0 && sum.low == 0) return Extended{};  // exact cancellation is +0
            const int shift = sum.high != 0 ? extended_detail::leading_zeros(sum.high)
                                            : 64 + extended_detail::leading_zeros(sum.low);
            if (shift >= 64) {
                sum = {sum.low << (shift - 64), 0};
            } else if (shift > 0) {
                sum = {(sum.high << shift) | (sum.low >> (64 - shift)), sum.low << shift};
            }
            exponent -= shift;
        }
        return rounded(a.negative_, exponent, sum);
    }

    friend constexpr Extended operator-(Extended a, Extended b) { return a + -b; }

private:
    static constexpr Extended zero(bool negative) {
        Extended result;
        result.negative_ = negative;
        return result;
    }

    constexpr void set_normalised(std::uint64_t significand, std::int32_t exponent) {
        if (significand == 0) return;
        const int shift = extended_detail::leading_zeros(significand);
        significand_ = significand << shift;
        exponent_ = exponent - shift;
    }

    // (high + low / 2^64) x 2^exponent, high's top bit set, rounded to 64 bits.
    static constexpr Extended rounded(bool negative, std::int32_t exponent, extended_detail::Wide value) {
        constexpr std::uint64_t half = std::uint64_t{1} << 63;
        const bool up = value.low > half || (value.low == half && (value.high & 1) != 0);
        Extended result;
        result.negative_ = negative;
        result.significand_ = value.high + (up ? 1 : 0);
        result.exponent_ = exponent;
        if (result.significand_ == 0) {  // rounded up to the next power of two
            result.significand_ = half;
            result.exponent_ += 1;
        }
        return result;
    }

    // significand x 2^64 shifted right, bits shifted out kept as a sticky lowest bit.
    static constexpr extended_detail::Wide jammed_shift(std::uint64_t significand, std::uint32_t shift) {
        if (shift == 0) return {significand, 0};
        if (shift < 64) return {significand >> shift, significand << (64 - shift)};
        if (shift == 64) return {0, significand};
        if (shift < 128) {
            const bool lost = (significand << (128 - shift)) != 0;
            return {0, (significand >> (shift - 64)) | (lost ? 1 : 0)};
        }
        return {0, 1};
    }

    bool negative_ = false;
    std::int32_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};
