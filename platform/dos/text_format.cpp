/*
 * Turns a printf format and its arguments into bytes for a sink, without building the result in
 * memory. format_text() walks the format once, collects each directive's flags, width and
 * precision in a Layout, and passes numbers to the integer or %f formatter. Each formatted value
 * is described as a Field, so field_start() and field_end() pad numbers, characters and strings by
 * the same rules. For %f, load_double() fills one shared static number with the exact decimal
 * digits, round_to() rounds it, and format_fixed() reads the digits off; that order matters, as
 * each step works on what the last one left there.
 */
#include "text_format.h"

namespace pc::dos {

namespace {

// The flags are kept as written, and conflicts are settled where they are used: '-' beats '0', and
// '+' beats a space.
struct Layout {
    bool left = false;       // '-': pad on the right
    bool plus = false;       // '+': a sign on non-negative numbers too
    bool space = false;      // ' ': a space where a plus would go
    bool alternate = false;  // '#': 0x before hexadecimal, a point always for %f
    bool zero = false;       // '0': pad with zeros after the sign
    int width = 0;
    // Zero is a real precision, as in %.0f, so a missing one needs a negative value. It then means
    // one digit for integers, six places for %f and the whole string for %s.
    int precision = -1;      // -1: none given
};

// Each byte goes through put(), so count() equals the number of sink calls and becomes the return
// value of format_text().
class Output {
public:
    Output(ByteSink sink, void* context) : sink_(sink), context_(context) {}
    void put(char byte) {
        sink_(byte, context_);
        ++count_;
    }
    void repeat(char byte, int times) {
        for (; times > 0; --times) put(byte);
    }
    void text(const char* bytes, int length) {
        for (int i = 0; i < length; ++i) put(bytes[i]);
    }
    int count() const { return count_; }

private:
    ByteSink sink_;
    void* context_;
    int count_ = 0;
};

int length_of(const char* text) {
    int length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// Spaces or zeros to the width around prefix (sign, 0x) and body.
struct Field {
    const char* prefix;
    // Written even when no width is given: %.5d of 42 has a body of 2 and 3 zeros here, giving
    // 00042.
    int zeros;  // leading zeros the precision asks for
    int body_length;
};

int padding(const Layout& layout, const Field& field) {
    const int used = length_of(field.prefix) + field.zeros + field.body_length;
    return layout.width > used ? layout.width - used : 0;
}

// Writes all that stands before the body. Spaces go before the prefix but zeros after it: %5d of
// -42 gives two spaces and -42, %05d gives -0042. The caller then writes exactly body_length bytes
// and calls field_end() with the same field, or the column would not come out at its width.
void field_start(Output& out, const Layout& layout, const Field& field, bool zero_pad) {
    const int pad = padding(layout, field);
    if (!layout.left && !zero_pad) out.repeat(' ', pad);
    out.text(field.prefix, length_of(field.prefix));
    if (!layout.left && zero_pad) out.repeat('0', pad);
    out.repeat('0', field.zeros);
}

void field_end(Output& out, const Layout& layout, const Field& field) {
    if (layout.left) out.repeat(' ', padding(layout, field));
}

const char* sign_prefix(bool negative, const Layout& layout) {
    if (negative) return "-";
    if (layout.plus) return "+";
    if (layout.space) return " ";
    return "";
}

// ---- integers ----

void format_integer(Output& out, const Layout& layout, std::uint32_t magnitude, bool negative, unsigned base,
                    bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    constexpr int capacity = 12;  // 32 bits in octal
    char buffer[capacity];
    int length = 0;
    // Digits come out lowest first, so they are stored backwards from the end of the buffer. A
    // magnitude of 0 stores none; its single 0 comes from the minimum below, and %.0d of 0 prints
    // no digit.
    for (std::uint32_t rest = magnitude; rest != 0; rest /= base) buffer[capacity - 1 - length++] = digits[rest % base];
    const char* body = buffer + capacity - length;

    const char* prefix = base == 10 ? sign_prefix(negative, layout) : "";
    if (layout.alternate && base == 16 && magnitude != 0) prefix = upper ? "0X" : "0x";
    int minimum = layout.precision < 0 ? 1 : layout.precision;
    // The # flag asks octal for a leading 0, made by raising the digit count: 8 is 10 in octal, so
    // the minimum becomes 3 and 010 is printed. A precision that already adds zeros is left alone.
    if (layout.alternate && base == 8 && minimum <= length) minimum = length + 1;
    const Field field{prefix, minimum > length ? minimum - length : 0, length};
    // A precision turns the 0 flag off for integers: %08.3d of 5 gives five spaces and 005.
    field_start(out, layout, field, layout.zero && !layout.left && layout.precision < 0);
    out.text(body, length);
    field_end(out, layout, field);
}

// ---- %f: the exact decimal value of a double ----
//
// The value m * 2^e is held as the integer N = m * 2^e (e >= 0) or
// N = m * 5^-e with -e decimal places (e < 0), in base-10000 limbs, least
// significant first. The largest, 2^53 * 5^1074, has 767 digits.

constexpr int limb_capacity = 200;
// Four digits a limb keep products within 32 bits: 9999 times the largest factor used, 65536, is
// about 655 million.
constexpr std::uint32_t limb_base = 10000;
constexpr std::uint16_t limb_powers[4] = {1, 10, 100, 1000};

// The value 123456 is held as limbs {3456, 12} with count 2; with places 2 the same limbs mean
// 1234.56. Limbs from count upwards hold leftovers and must not be read.
struct Decimal {
    std::uint16_t limbs[limb_capacity];
    int count;   // limbs in use
    int places;  // decimal places: the digits below the point
};

// A sink that itself formatted a %f would overwrite the digits still being printed.
Decimal decimal;  // one conversion at a time; kept off the small DOS stack

// Replaces the number by number * factor + addend. The addend enters as the first carry, so an
// empty number becomes the addend. Times 5, {3456, 12} gives 17280, which leaves 7280 and carries
// 1, then 61: together 617280.
void multiply_add(Decimal& number, std::uint32_t factor, std::uint32_t addend) {
    std::uint32_t carry = addend;
    for (int i = 0; i < number.count; ++i) {
        const std::uint32_t product = number.limbs[i] * factor + carry;
        number.limbs[i] = static_cast<std::uint16_t>(product % limb_base);
        carry = product / limb_base;
    }
    // The last carry can need more than one limb: 65535 added to an empty number becomes {5535,
    // 6}.
    while (carry != 0 && number.count < limb_capacity) {
        number.limbs[number.count++] = static_cast<std::uint16_t>(carry % limb_base);
        carry /= limb_base;
    }
}

// Position 0 is the lowest digit. Positions outside the number read as 0, which supplies the zeros
// after the last stored place. In {3456, 12}, position 5 is in limb 1, and 12 / 10 % 10 gives 1.
unsigned digit_at(const Decimal& number, int position) {
    if (position < 0 || position / 4 >= number.count) return 0;
    return static_cast<unsigned>(number.limbs[position / 4] / limb_powers[position % 4] % 10);
}

// Leading zeros do not count, so zero itself has 0 digits; format_fixed() makes up for that with
// one whole digit.
int digit_count(const Decimal& number) {
    int top = number.count;
    while (top > 0 && number.limbs[top - 1] == 0) --top;
    if (top == 0) return 0;
    int digits = (top - 1) * 4 + 1;
    for (std::uint16_t rest = number.limbs[top - 1]; rest >= 10; rest = static_cast<std::uint16_t>(rest / 10)) ++digits;
    return digits;
}

// Adds 10^position, carrying up.
void add_power_of_ten(Decimal& number, int position) {
    // The position may be at most one limb above the top. round_to() ensures this, since it rounds
    // up only after finding a digit of 5 or more just below. A new limb is cleared before use:
    // 9999 plus 1 leaves 0 and appends a 1.
    int i = position / 4;
    std::uint32_t carry = limb_powers[position % 4];
    while (carry != 0 && i < limb_capacity) {
        if (i == number.count) number.limbs[number.count++] = 0;
        const std::uint32_t sum = number.limbs[i] + carry;
        number.limbs[i] = static_cast<std::uint16_t>(sum % limb_base);
        carry = sum / limb_base;
        ++i;
    }
}

// Loads the double whose bits are high:low; returns whether it is negative.
bool load_double(Decimal& number, std::uint32_t high, std::uint32_t low) {
    const int biased = static_cast<int>((high >> 20) & 0x7FF);
    std::uint32_t mantissa_high = high & 0xFFFFF;
    std::uint32_t mantissa_low = low;
    // An exponent field of 0 means a subnormal, with no hidden leading bit. Otherwise the bit is
    // added and the mantissa read as a 53-bit integer, so the bias 1023 grows by 52 to 1075: 1.0
    // becomes 2^52 with exponent -52.
    int exponent = -1074;
    if (biased != 0) {
        mantissa_high |= 0x100000;
        exponent = biased - 1075;
    }
    number.count = 0;
    number.places = 0;
    if (mantissa_high == 0 && mantissa_low == 0) return (high >> 31) != 0;
    // Fewer places to carry: halve an even mantissa while a place remains.
    while (exponent < 0 && (mantissa_low & 1) == 0) {
        // For 0.5, 2^52 with exponent -53 shrinks in 52 steps to 1 with exponent -1, leaving a
        // single multiplication by 5.
        mantissa_low = (mantissa_low >> 1) | (mantissa_high << 31);
        mantissa_high >>= 1;
        ++exponent;
    }
    multiply_add(number, 65536, mantissa_high >> 16);
    multiply_add(number, 65536, mantissa_high & 0xFFFF);
    multiply_add(number, 65536, mantissa_low >> 16);
    multiply_add(number, 65536, mantissa_low & 0xFFFF);
    for (; exponent >= 13; exponent -= 13) multiply_add(number, 1u << 13, 0);
    if (exponent > 0) multiply_add(number, 1u << exponent, 0);
    // Halving equals multiplying by 5 and moving the point one place, so nothing is lost. An
    // exponent of -8 takes one step of six places and two single ones.
    for (; exponent < 0 && exponent <= -6; exponent += 6) {
        multiply_add(number, 15625, 0);  // 5^6
        number.places += 6;
    }
    for (; exponent < 0; ++exponent) {
        multiply_add(number, 5, 0);
        ++number.places;
    }
    return (high >> 31) != 0;
}

// Rounds half to even so that `precision` places remain.
void round_to(Decimal& number, int precision) {
    if (number.places <= precision) return;
    const int dropped = number.places - precision;
    const unsigned first = digit_at(number, dropped - 1);
    bool up = first > 5;
    // It is a tie only if all digits below the 5 are 0; then the last kept digit decides. At
    // precision 0, 2.5 is 25 with one place and stays 2, while 3.5 goes up to 4.
    if (first == 5) {
        bool rest = false;
        for (int position = dropped - 2; position >= 0 && !rest; --position) rest = digit_at(number, position) != 0;
        up = rest || (digit_at(number, dropped) & 1) != 0;
    }
    // The dropped digits are not cleared and places is unchanged: 3.5 becomes 45 with one place,
    // and format_fixed() prints only the 4.
    if (up) add_power_of_ten(number, dropped);
}

void format_fixed(Output& out, const Layout& layout, std::uint32_t high, std::uint32_t low, bool upper) {
    // Taken from the sign bit, so negative zero keeps its minus.
    const bool negative = (high >> 31) != 0;
    const char* prefix = sign_prefix(negative, layout);
    if (((high >> 20) & 0x7FF) == 0x7FF) {
        const bool nan = (high & 0xFFFFF) != 0 || low != 0;
        const char* word = nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Infinity and NaN are padded with spaces even under the 0 flag.
        const Field field{prefix, 0, 3};
        field_start(out, layout, field, false);
        out.text(word, 3);
        field_end(out, layout, field);
        return;
    }
    const int precision = layout.precision < 0 ? 6 : layout.precision;
    load_double(decimal, high, low);
    round_to(decimal, precision);
    const int digits = digit_count(decimal);
    // Counted after rounding, since a carry can add a digit: 9.5 at precision 0 goes from 95 to
    // 105 and has two whole digits.
    const int whole_digits = digits > decimal.places ? digits - decimal.places : 1;
    const bool point = precision > 0 || layout.alternate;
    const Field field{prefix, 0, whole_digits + (point ? 1 : 0) + precision};
    field_start(out, layout, field, layout.zero && !layout.left);
    for (int i = whole_digits - 1; i >= 0; --i) out.put(static_cast<char>('0' + digit_at(decimal, decimal.places + i)));
    if (point) out.put('.');
    for (int i = 1; i <= precision; ++i) out.put(static_cast<char>('0' + digit_at(decimal, decimal.places - i)));
    field_end(out, layout, field);
}

// ---- the directive parser ----

enum class Length : std::uint8_t { normal, hh, h, l };

// Moves past all the digits but stops adding them once the value reaches 100000, so it cannot
// overflow. Without digits it returns 0, which makes %.f mean precision 0.
int read_number(const char*& at) {
    int value = 0;
    while (*at >= '0' && *at <= '9') {
        if (value < 100000) value = value * 10 + (*at - '0');
        ++at;
    }
    return value;
}

}  // namespace

int format_text(ByteSink sink, void* context, const char* format, std::va_list args) {
    Output out(sink, context);
    const char* at = format;
    while (*at != '\0') {
        if (*at != '%') {
            out.put(*at++);
            continue;
        }
        const char* directive = at++;
        Layout layout;
        for (bool flag = true; flag;) {
            switch (*at) {
                case '-': layout.left = true; break;
                case '+': layout.plus = true; break;
                case ' ': layout.space = true; break;
                case '#': layout.alternate = true; break;
                case '0': layout.zero = true; break;
                // The continue goes to the loop test and skips ++at, so the character that ended
                // the flags is still there to be read.
                default: flag = false; continue;
            }
            ++at;
        }
        if (*at == '*') {
            layout.width = va_arg(args, int);
            if (layout.width < 0) {
                layout.left = true;
                // Limited before negating, because the smallest int has no positive counterpart.
                layout.width = layout.width < -100000 ? 100000 : -layout.width;
            }
            ++at;
        } else {
            layout.width = read_number(at);
        }
        if (*at == '.') {
            ++at;
            if (*at == '*') {
                layout.precision = va_arg(args, int);
                if (layout.precision < 0) layout.precision = -1;
                ++at;
            } else {
                layout.precision = read_number(at);
            }
        }
        Length length = Length::normal;
        if (*at == 'h') {
            ++at;
            length = Length::h;
            if (*at == 'h') {
                ++at;
                length = Length::hh;
            }
        } else if (*at == 'l') {
            ++at;
            length = Length::l;
        }

        const char conversion = *at;
        // A format that ends inside a directive must not be stepped past its terminator; the
        // default case then copies the piece, such as %5, as written.
        if (conversion != '\0') ++at;
        switch (conversion) {
            case 'd':
            case 'i': {
                std::int32_t value = length == Length::l ? static_cast<std::int32_t>(va_arg(args, long))
                                                         : static_cast<std::int32_t>(va_arg(args, int));
                // Short arguments arrive promoted to int and are narrowed only here: %hhd of 300
                // prints 44.
                if (length == Length::h) value = static_cast<std::int16_t>(value);
                if (length == Length::hh) value = static_cast<std::int8_t>(value);
                const bool negative = value < 0;
                // Negated as unsigned, so that -2147483648 gets its magnitude without signed
                // overflow.
                const std::uint32_t magnitude =
                    negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
                format_integer(out, layout, magnitude, negative, 10, false);
                break;
            }
            case 'u':
            case 'x':
            case 'X':
            case 'o': {
                std::uint32_t value = length == Length::l ? static_cast<std::uint32_t>(va_arg(args, unsigned long))
                                                          : static_cast<std::uint32_t>(va_arg(args, unsigned));
                if (length == Length::h) value = static_cast<std::uint16_t>(value);
                if (length == Length::hh) value = static_cast<std::uint8_t>(value);
                const unsigned base = conversion == 'u' ? 10 : conversion == 'o' ? 8 : 16;
                format_integer(out, layout, value, false, base, conversion == 'X');
                break;
            }
            case 'c': {
                const char byte = static_cast<char>(va_arg(args, int));
                const Field field{"", 0, 1};
                field_start(out, layout, field, false);
                out.put(byte);
                field_end(out, layout, field);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "(null)";
                int shown = 0;
                while (text[shown] != '\0' && (layout.precision < 0 || shown < layout.precision)) ++shown;
                const Field field{"", 0, shown};
                field_start(out, layout, field, false);
                out.text(text, shown);
                field_end(out, layout, field);
                break;
            }
            case 'f':
            case 'F': {
                const double value = va_arg(args, double);
                std::uint32_t words[2];
                __builtin_memcpy(words, &value, sizeof words);
                // The double lies in memory low word first, so words[1] carries the sign and
                // exponent.
                format_fixed(out, layout, words[1], words[0], conversion == 'F');
                break;
            }
            case '%': out.put('%'); break;
            default: out.text(directive, static_cast<int>(at - directive)); break;
        }
    }
    return out.count();
}

}  // namespace pc::dos
