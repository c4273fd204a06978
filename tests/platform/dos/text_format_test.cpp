// The DOS console's formatter against the host's printf, which it must match
// byte for byte for everything the programs print.
#include "platform/dos/text_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// Sends the same format and arguments through two formatters and demands the same text: ours calls
// format_text, which hands its output byte by byte to append, and hosts calls the C library's
// vsnprintf. No expected strings are written down; the host's result decides. EXPECT_LIKE_HOST
// joins the two and also checks the returned length against the host's text.
void append(char byte, void* context) { static_cast<std::string*>(context)->push_back(byte); }

struct Formatted {
    std::string text;
    int length;
};

Formatted ours(const char* format, ...) {
    Formatted result;
    std::va_list args;
    va_start(args, format);
    result.length = pc::dos::format_text(append, &result.text, format, args);
    va_end(args);
    return result;
}

std::string hosts(const char* format, ...) {
    // Room for the longest case here, %.1074f with its 1076 characters; vsnprintf would cut off
    // anything beyond 2047.
    char buffer[2048];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The arguments are evaluated twice, once for each formatter, so they must have no side effects.
#define EXPECT_LIKE_HOST(...)                                          \
    do {                                                               \
        const Formatted got = ours(__VA_ARGS__);                       \
        const std::string want = hosts(__VA_ARGS__);                   \
        EXPECT_EQ(got.text, want) << "format " << #__VA_ARGS__;        \
        EXPECT_EQ(got.length, static_cast<int>(want.size()));          \
    } while (0)

TEST(TextFormat, IntegersWithFlagsWidthAndPrecision) {
    const int values[] = {0, 1, -1, 7, 42, -42, 255, 4096, 17505, -15679, 32767, -32768, 65535,
                          2147483647, -2147483647 - 1};
    for (int value : values) {
        // The h and hh forms keep only the low 16 or 8 bits: 65535 prints as -1 under %hd, and
        // 4096 as 0 under %hhd.
        for (const char* format : {"%d", "%i", "%5d", "%-6d|", "%06d", "%+d", "% d", "%.3d", "%8.4d", "%-+8.3d|",
                                   "%.0d", "%u", "%x", "%X", "%#x", "%#X", "%08x", "%-8x|", "%.6x", "%o", "%#o",
                                   "%hd", "%hu", "%hx", "%hhd", "%hhx"}) {
            EXPECT_LIKE_HOST(format, value);
        }
    }
    EXPECT_LIKE_HOST("%ld %lu %lx", 123456L, 4000000000UL, 0xDEADBEEFUL);
    // A negative width from * means left-justify, so -4 with 9 gives 9 and three spaces; a
    // negative precision, as in the next line, counts as none given.
    EXPECT_LIKE_HOST("%*d|%-*d|%*d", 6, 12, 5, 3, -4, 9);
    EXPECT_LIKE_HOST("%.*d|%.*d", 4, 7, -1, 7);
}

TEST(TextFormat, CharactersStringsAndPlainText) {
    EXPECT_LIKE_HOST("%c%c%3c%-3c|", 'A', 'b', 'x', 'y');
    EXPECT_LIKE_HOST("%s|%8s|%-8s|%.2s|%5.1s|", "text", "right", "left", "cut", "one");
    EXPECT_LIKE_HOST("100%% and %s", "");
    EXPECT_LIKE_HOST("The equipment status is %d decimal or %x hex\n\n", 17505, 0x4461u);
    EXPECT_LIKE_HOST("no directives at all");
}

TEST(TextFormat, FixedPointIsExactAndRoundsHalfToEven) {
    // 0.5, 1.5 and 2.5 are exact ties, which %.0f prints as 0, 2 and 2. 1.005 is no tie: the
    // stored double lies just below it, so %.2f gives 1.00.
    const double values[] = {0.0, -0.0, 1.0, 4.0, 10.16, 3.937008, 1.57079637, 57.29577951, 113.398092, 1.7637,
                             37.8541, 13.21361, 1.81436948, 110.231131, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375,
                             1.005, 2.675, 0.045, 999999.9999995, 9.9999995, 1e-7, 5e-7, 4.9999999e-7,
                             123456789.0, 1e22, 1e300, -1e-300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0.1, 2.0 / 3};
    for (double value : values) {
        for (const char* format : {"%f", "%8.6f", "%.0f", "%#.0f", "%.1f", "%.2f", "%.3f", "%.10f", "%.20f",
                                   "%12.4f", "%-12.3f|", "%012.3f", "%+f", "% f", "%F"}) {
            EXPECT_LIKE_HOST(format, value);
        }
    }
    // The smallest double is 2 to the power -1074, whose decimal expansion ends at exactly 1074
    // places.
    EXPECT_LIKE_HOST("%.1074f", DBL_TRUE_MIN);
    EXPECT_LIKE_HOST("%f %F %5f %-6f| %+f", HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
    EXPECT_LIKE_HOST("%f %F", std::nan(""), std::nan(""));
}

TEST(TextFormat, FixedPointOfRandomDoubles) {
    std::mt19937_64 random(15);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t bits = random();
        const double mantissa = static_cast<double>(bits >> 11);  // 53 random bits
        // The exponent runs from -80 to 19 and ldexp scales the integer without rounding, so
        // values range from fractions too small for nine places to just under 2 to the power 72.
        const double value = std::ldexp(mantissa, static_cast<int>(bits % 100) - 80);
        EXPECT_LIKE_HOST("%.9f", (bits & 1) ? value : -value);
        EXPECT_LIKE_HOST("%.0f", value);
    }
}

}  // namespace
