// key_names.h - key words of the PC keyboard BIOS by name.
//
// A key word has the scan code in its high byte and the character code in its
// low byte, as interrupt 16h returns it: "enter" is 1C0Dh, "a" is 1E61h,
// "f1" is 3B00h. Names are what --keys takes; raw words are written 0x1C0D.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

inline constexpr std::uint16_t key_enter = 0x1C0D;

// The key word of a name ("space", "A", "f10", "0x011B"), or nothing.
std::optional<std::uint16_t> key_by_name(std::string_view name);

// The names key_by_name knows, for --help.
std::string key_name_summary();

// A key of --keys: pressed at the next wait for a key (or, headless, once a
// program polling the keyboard has polled a while), or when the virtual
// clock reaches `at_cycle`.
struct ScriptedKey {
    std::uint16_t word;
    std::optional<std::uint64_t> at_cycle;
    bool operator==(const ScriptedKey&) const = default;
};

// A comma-separated list of names, each may be led by a virtual time in
// seconds ("2.5s:space"); on a bad name or time, `error` says which. The
// times must not go back.
std::optional<std::vector<ScriptedKey>> parse_key_list(std::string_view list, std::string& error);

// "2.5" seconds (up to 86400, to the millisecond) as cycles of the virtual clock.
std::optional<std::uint64_t> seconds_as_cycles(std::string_view text);

// The key words of a list, without their times.
std::vector<std::uint16_t> key_words(const std::vector<ScriptedKey>& keys);

}  // namespace pc
