/*
 * Reads the text of a key script into key words with optional press times. parse_key_list() cuts
 * the list at commas, splits a leading time off each item, and passes the pieces to
 * seconds_as_cycles() and key_by_name(). Those two answer bad input with nothing, and
 * parse_key_list() turns that into a message in error and gives up the whole list. key_words()
 * then strips the times for callers that need the words alone.
 */
#include "frontends/keys/key_names.h"

#include <cctype>
#include <charconv>

#include "frontends/capture/printable.h"
#include "tables/clock.h"

namespace pc {

namespace {

struct NamedKey {
    const char* name;
    std::uint16_t word;
};

constexpr NamedKey named_keys[] = {
    {"enter", 0x1C0D}, {"return", 0x1C0D}, {"esc", 0x011B}, {"escape", 0x011B},
    {"space", 0x3920}, {"tab", 0x0F09},    {"backspace", 0x0E08},
    {"up", 0x4800},    {"down", 0x5000},   {"left", 0x4B00},  {"right", 0x4D00},
    {"home", 0x4700},  {"end", 0x4F00},    {"pgup", 0x4900},  {"pgdn", 0x5100},
    {"ins", 0x5200},   {"del", 0x5300},
    {"f1", 0x3B00},    {"f2", 0x3C00},     {"f3", 0x3D00},    {"f4", 0x3E00},
    {"f5", 0x3F00},    {"f6", 0x4000},     {"f7", 0x4100},    {"f8", 0x4200},
    {"f9", 0x4300},    {"f10", 0x4400},
};

// Scan codes of the letter keys a to z and the digit keys 0 to 9.
constexpr std::uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit's value. The 0 key follows 9 on the keyboard, so index 0 holds the highest
// code while 1 to 9 rise from 0x02.
constexpr std::uint8_t digit_scan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

std::string lower(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char matters: tolower() is undefined for negative values, which a plain
    // char above 0x7F can have.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::optional<std::uint16_t> key_by_name(std::string_view name) {
    // Single characters are settled before any lower-casing, because case counts here: "a" gives
    // 0x1E61 and "A" gives 0x1E41, the same scan code with another character.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(letter_scan[c - 'a'] << 8 | c);
        if (c >= 'A' && c <= 'Z') return static_cast<std::uint16_t>(letter_scan[c - 'A'] << 8 | c);
        if (c >= '0' && c <= '9') return static_cast<std::uint16_t>(digit_scan[c - '0'] << 8 | c);
        return std::nullopt;
    }
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        unsigned value = 0;
        const char* first = name.data() + 2;
        const char* last = name.data() + name.size();
        const auto [end, error] = std::from_chars(first, last, value, 16);
        // Requiring end == last refuses trailing characters, as in "0x1Cg", which from_chars would
        // otherwise read as 0x1C.
        if (error != std::errc{} || end != last || value > 0xFFFF) return std::nullopt;
        return static_cast<std::uint16_t>(value);
    }
    const std::string key = lower(name);
    for (const NamedKey& named : named_keys) {
        if (key == named.name) return named.word;
    }
    return std::nullopt;
}

std::string key_name_summary() {
    return "a-z, A-Z, 0-9, enter, esc, space, tab, backspace, up, down, left, right, home, end, "
           "pgup, pgdn, ins, del, f1-f10, or a raw key word such as 0x1C0D";
}

// Works in whole milliseconds: "2.5" gives whole 2 and thousandths 500, so 2500 ms. A point needs
// digits on both sides, so "2." and ".5" are refused.
std::optional<std::uint64_t> seconds_as_cycles(std::string_view text) {
    std::uint64_t whole = 0, thousandths = 0;
    const std::size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction = point == text.npos ? std::string_view{} : text.substr(point + 1);
    if (integer.empty() || integer.size() > 5 || fraction.size() > 3 || (point != text.npos && fraction.empty())) {
        return std::nullopt;
    }
    for (char c : integer) {
        if (c < '0' || c > '9') return std::nullopt;
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Missing places count as zeros, so "5" after the point becomes 500 and not 5.
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        thousandths = thousandths * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Exactly 86400 passes, while 86400.001 does not.
    if (whole > 86400 || (whole == 86400 && thousandths > 0)) return std::nullopt;
    const auto milliseconds = static_cast<double>(whole * 1000 + thousandths);
    // Adding 0.5 before the cast rounds to the nearest cycle instead of cutting the fraction off.
    return static_cast<std::uint64_t>(milliseconds * cpu_hz / 1000.0 + 0.5);
}

namespace {
std::string quoted(std::string_view text) {
    std::string out(1, '\'');
    out += printable(text);
    out += '\'';
    return out;
}
}  // namespace

// An empty list is valid and gives no keys, but an empty item, as after a trailing comma, is an
// unknown name. "2.5s:space,a" gives space at 2.5 s and then a without a time.
std::optional<std::vector<ScriptedKey>> parse_key_list(std::string_view list, std::string& error) {
    std::vector<ScriptedKey> keys;
    if (list.empty()) return keys;
    std::size_t start = 0;
    std::uint64_t latest = 0;
    while (true) {
        // Every comma separates items, so the comma key can only be given as a raw word.
        const std::size_t comma = list.find(',', start);
        std::string_view item = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
        std::optional<std::uint64_t> at;
        // A time before a colon (a lone ":" is no key name, so this is unambiguous).
        if (const std::size_t colon = item.find(':'); colon != item.npos && item.size() > 1) {
            const std::string_view time = item.substr(0, colon);
            // The size test refuses a bare "s"; a time without the final s leaves at empty and is
            // reported below.
            if (time.size() > 1 && time.back() == 's') at = seconds_as_cycles(time.substr(0, time.size() - 1));
            if (!at) {
                error = quoted(time) + " is not a time in seconds from 0s to 86400s (e.g. 2.5s:space)";
                return std::nullopt;
            }
            // Equal times are allowed. Untimed keys leave latest alone, so each time is compared
            // with the last one given, however many untimed keys lie between.
            if (*at < latest) {
                error = quoted(item) + " is earlier than the key before it";
                return std::nullopt;
            }
            latest = *at;
            item.remove_prefix(colon + 1);
        }
        const std::optional<std::uint16_t> key = key_by_name(item);
        if (!key) {
            error = "unknown key name '" + printable(item) + "' (known: " + key_name_summary() + ")";
            return std::nullopt;
        }
        keys.push_back({*key, at});
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return keys;
}

std::vector<std::uint16_t> key_words(const std::vector<ScriptedKey>& keys) {
    std::vector<std::uint16_t> words;
    for (const ScriptedKey& key : keys) words.push_back(key.word);
    return words;
}

}  // namespace pc
