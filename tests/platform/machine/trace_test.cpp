// The --trace file: one line per port access and BIOS call, stamped with the virtual time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fresh_machine.h"

namespace {

// Makes one port write, one port read and one BIOS call with a temporary file as the trace, then
// reads the file back and checks the text and time of each line.
class Trace : public FreshMachine {};

TEST_F(Trace, EveryPortAccessAndBiosCallIsALineWithItsVirtualTime) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    machine.set_trace(file);
    machine.spend(static_cast<std::uint64_t>(1.5 * pc::cpu_hz));
    pc::outp(0x61, 0x33);
    const std::uint8_t read = pc::inp(0x61);
    pc::Registers in, out;
    in.ax.x = 0x0100;
    pc::int86(0x16, in, out);
    machine.set_trace(nullptr);

    std::rewind(file);
    std::vector<std::string> lines;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file)) lines.emplace_back(buffer);
    std::fclose(file);

    EXPECT_EQ(read, 0x33);
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {"out 061h 33h\n", "in 061h = 33h\n", "int 16h ax=0100 bx=0000 cx=0000 dx=0000\n"};
    // The clock was moved on 1.5 seconds before the first access, so even the first stamp must be
    // later than that, and each later one must exceed the stamp before it.
    double previous = 1.5;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // stod leaves the length of the number here; one more skips the separator, and the rest
        // must match exactly, newline included.
        std::size_t used = 0;
        const double seconds = std::stod(lines[i], &used);
        EXPECT_GT(seconds, previous);
        EXPECT_LT(seconds, 1.5001);
        previous = seconds;
        EXPECT_EQ(lines[i].substr(used + 1), expected[i]);
    }
}

}  // namespace
