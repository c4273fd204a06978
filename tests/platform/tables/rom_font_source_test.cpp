// The 8 x 8 character set source is what make_rom_font writes from the IBM PC
// fonts. Needs the generator (built when FreeType is found) and the fonts
// (packages fonts-pc and fonts-pc-extra); skipped without them, except in CI,
// which installs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

#ifndef TALVANE_ROM_FONT_GENERATOR
// Checks that the character set generator writes the committed source byte for byte and refuses
// bad arguments with the right status and message. Both tests first ask whether the generator was
// built and both font files are installed. If not, they are skipped with the reason, or fail when
// the CI variable is set. The build defines this macro when it has the generator; the default of 0
// keeps the file compiling without it.
#define TALVANE_ROM_FONT_GENERATOR 0
#endif

constexpr const char* bios_font = "/usr/share/fonts/pc/Px_IBM_BIOS.ttf";
constexpr const char* cga_font = "/usr/share/fonts/pc/Px_IBM_CGA.ttf";

// Why the generator cannot run here, or "" when it can.
std::string missing() {
    // The build is asked about first, since the fonts are of no use without the generator.
    if (!TALVANE_ROM_FONT_GENERATOR) return "make_rom_font was not built (FreeType not found at configure time)";
    for (const char* font : {bios_font, cga_font}) {
        if (!fs::exists(font)) return std::string(font) + " is not installed (packages fonts-pc, fonts-pc-extra)";
    }
    return "";
}

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, so in a
// helper function they would leave the test itself running. FAIL comes first and returns, so in CI
// a missing font is never reported as a mere skip.
#define SKIP_WITHOUT_GENERATOR()                                                  \
    do {                                                                          \
        const std::string why = missing();                                        \
        if (!why.empty()) {                                                       \
            if (std::getenv("CI") != nullptr) FAIL() << why << " - CI installs it"; \
            GTEST_SKIP() << why;                                                  \
        }                                                                         \
    } while (0)

TEST(RomFontSource, TheGeneratorReproducesTheCommittedFile) {
    SKIP_WITHOUT_GENERATOR();
    const fs::path made = scratch_dir("rom-font") += ".cpp";
    const ProgramResult result = run_program("make_rom_font", "--out " + quoted(made));
    // Stops here if the generator failed, so its own output is shown and no comparison is made
    // with a file it may not have written.
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string committed = file_bytes(fs::path(TALVANE_SOURCE_DIR) / "platform/tables/rom_font.cpp");
    // Compared as a plain truth value, so a failure prints the advice below and not the contents
    // of both files.
    EXPECT_TRUE(file_bytes(made) == committed)
        << "platform/tables/rom_font.cpp differs from make_rom_font's output; regenerate it with\n"
        << "  build/bin/make_rom_font --out platform/tables/rom_font.cpp";
    fs::remove(made);
}

TEST(RomFontSource, TheGeneratorRefusesWhatItCannotUse) {
    SKIP_WITHOUT_GENERATOR();
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    // Status 2 is for a command line that cannot be understood, 1 for a file that cannot be read
    // or written; the message must name the option or file at fault.
    const Case cases[] = {
        {"--colour", 2, "unknown option '--colour'"},
        {"--out", 2, "--out needs a file"},
        {"--bios /nonexistent/font.ttf", 1, "/nonexistent/font.ttf: cannot read the font"},
        {"--out /nonexistent/dir/rom_font.cpp", 1, "/nonexistent/dir/rom_font.cpp: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramResult result = run_program("make_rom_font", c.arguments, "/dev/null");
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
}

}  // namespace
