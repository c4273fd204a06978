// Console text echoed to the host: DOS line ends and the bell.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontends/capture/console_echo.h"

namespace {

std::string echoed(const std::string& console) {
    std::FILE* file = std::tmpfile();
    pc::ConsoleEcho echo(file);
    for (char c : console) echo.put(static_cast<std::uint8_t>(c));
    echo.finish();
    std::rewind(file);
    std::string out;
    for (int c; (c = std::fgetc(file)) != EOF;) out += static_cast<char>(c);
    std::fclose(file);
    return out;
}

TEST(ConsoleEcho, HostLinesFromDosLines) {
    struct Case {
        std::string console, host;
    };
    const Case cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"\a\r\n\r\nx\r\n", "\n\nx\n"},      // the bell is not printed
        {"50%\rdone\r\n", "50%\rdone\n"},    // a lone CR still returns the cursor
        {"All done now!", "All done now!\n"},  // the prompt starts a line of its own
        {"end\r", "end\n"},
        {"a\n\r", "a\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(echoed(c.console), c.host) << c.console;
}

}  // namespace
