// The probe run headless on each adapter: what it reports through pc.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Runs `program` and returns the text of its console.txt. The status is checked with EXPECT
// because ASSERT can't be used in a function that returns a value; after a failed run the callers'
// searches still go ahead on whatever was captured.
std::string console_of(const std::string& program) {
    const fs::path out = scratch_dir(program);
    const ProgramResult result = run_program(program, "--headless --quiet --out " + out.string(), "/dev/null");
    EXPECT_EQ(result.status, 0) << result.output;
    std::string console = file_bytes(out / "console.txt");
    fs::remove_all(out);
    return console;
}

TEST(PcProbe, ReportsThePcUnderneath) {
    const std::string console = console_of("pc_probe");
    // Each entry is searched for on its own, so the order of entries is not checked. Only rows
    // joined by CR LF within one entry must follow each other. The exclusive-or results can be
    // worked out: 3 XOR 1 is 2 in mode 4, and 1 XOR 1 is 0 in mode 6.
    const char* lines[] = {
        "  ##..###.  CE",  // the slashed zero
        "  ########  FF\r\n  ........  00\r\n  ........  00\r\n  ........  00\r\n== BIOS",  // C4h on row 4
        "equipment 40:10 = 426D, int 11h = 426D",
        "memory    40:13 = 640 KB, int 12h = 640 KB",
        "COM1 40:00 = 03F8  LPT1 40:08 = 0378",
        "mode 40:49 = 3  columns 40:4A = 80  page size 40:4C = 1000  CRT port 40:63 = 03D4",
        "mode select 40:65 = 29  colour select 40:66 = 30",
        "40:50 poked to 0C07: int 10h AH=03h says row 12, column 7, shape 0607",
        "int 16h AH=00h reads 1F73; head now 20",
        "(+18)",
        "in 3D9h = FF (write-only); after OUT 3D9h,30h and int 10h AH=0Bh BH=1 BL=0: 40:66 = 01",
        "mode 4: dot 3 reads 3, XOR 1 reads 2, its byte 20",
        "mode 6: dot 3 reads 1, XOR 1 reads 0, its byte 00",
        "mode 9: not on this adapter",
        "date F000:FFF5 = 10/27/82  model F000:FFFE = FF  F000:FFFF = ",
        "  F000:E000-FFFF sums to 00\r\n",
        ": not a Tandy",
    };
    // EXPECT lets the loop go on, so one run names all the missing lines.
    for (const char* line : lines) EXPECT_NE(console.find(line), std::string::npos) << line << "\n" << console;
}

TEST(PcProbe, OnTheTandyFindsItsIdentityAndModeNine) {
    const std::string console = console_of("pc_probe_tandy");
    // Mode 9 holds two dots to a byte with the odd one in the low half, so dot 3 at value 2 gives
    // 02.
    const char* lines[] = {
        "mode 9: dot 3 reads 3, XOR 1 reads 2, its byte 02",
        "F000:C000 = 21: a Tandy 1000",
        "mode 9: B800:0100 written A5, 9800:0100 reads A5",
    };
    for (const char* line : lines) EXPECT_NE(console.find(line), std::string::npos) << line << "\n" << console;
}

}  // namespace
