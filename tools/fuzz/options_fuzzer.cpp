// libFuzzer entry for the host options: each input is an argument list
// (arguments separated by zero bytes). Whatever it holds, parsing either
// gives options or one non-empty line saying what is wrong, which the
// launcher prints before exiting with status 2.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/launch/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"program"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());

    const pc::ProgramInfo program{"program", "A program.", pc::VideoKind::cga, pc::PrinterKind::none};
    std::string error;
    const auto options = pc::parse_options(static_cast<int>(argv.size()), argv.data(), program, error);
    const bool one_line = !error.empty() && error.find('\n') == std::string::npos;
    if (!options && !one_line) {
        std::fprintf(stderr, "options_fuzzer: a refusal that is not one line: '%s'\n", error.c_str());
        std::abort();
    }
    if (options && (options->out_dir.empty() || options->keys.size() > size)) {
        std::fprintf(stderr, "options_fuzzer: accepted options that cannot be\n");
        std::abort();
    }
    return 0;
}
