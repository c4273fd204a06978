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

// A comma-separated list of names; on a bad name, `error` says which.
std::optional<std::vector<std::uint16_t>> parse_key_list(std::string_view list, std::string& error);

}  // namespace pc
