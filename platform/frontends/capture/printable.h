// printable.h - host text shown inside a one-line message.
//
// An argument can hold any bytes; echoed into an error message as it is, a
// line feed or carriage return would break the message's one line. Control
// characters are written as C escapes instead (\n, \t, \x1b).
#pragma once

#include <string>
#include <string_view>

namespace pc {

inline std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace pc
