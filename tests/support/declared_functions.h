// declared_functions.h - the functions a header declares, read from its text,
// for tests that hold something else (the fuzzer, the guide) to every one.
#pragma once

#include <cctype>
#include <string>

// The function a header line declares at the top level ("void plot(",
// "std::uint16_t* name(", "const Type& name("), or nothing: the type is one
// word (with :: and <>), then a * or & on either side of the space, the name
// and its parenthesis. Lines of other declarations give nothing.
inline std::string declared_function(const std::string& line) {
    auto word = [](char c, bool in_type) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
               (in_type && (c == ':' || c == '<' || c == '>'));
    };
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) return {};
    std::size_t type_end = 0;
    while (type_end < line.size() && word(line[type_end], true)) ++type_end;
    for (const char* keyword : {"constexpr", "inline", "extern", "static_assert", "struct", "class", "namespace",
                                "using", "template"}) {
        if (line.compare(0, type_end, keyword) == 0) return {};
    }
    // Space, an optional * or &, the name and "(", from `at`.
    auto name_from = [&](std::size_t at) -> std::string {
        if (at >= line.size() || !space(line[at])) return {};
        while (at < line.size() && space(line[at])) ++at;
        if (at < line.size() && (line[at] == '*' || line[at] == '&')) ++at;
        const std::size_t start = at;
        while (at < line.size() && word(line[at], false)) ++at;
        if (at == start || at >= line.size() || line[at] != '(') return {};
        return line.substr(start, at - start);
    };
    std::size_t pointer = type_end;  // a * or & straight after the type, or after spaces
    while (pointer < line.size() && space(line[pointer])) ++pointer;
    if (pointer < line.size() && (line[pointer] == '*' || line[pointer] == '&')) {
        if (std::string name = name_from(pointer + 1); !name.empty()) return name;
    }
    return name_from(type_end);
}
