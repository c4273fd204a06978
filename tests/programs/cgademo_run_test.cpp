// cgademo run headless from start to end, and the launcher's handling of bad options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Starts cgademo as a child process for each check and judges it by its exit status, its printed
// output and the files it leaves. run hands a single argument string to run_program, so paths are
// quoted into it first. The full run gets its own scratch directory, from which snapshots, index
// and console text are read back; the option tests look at status and output alone.
ProgramResult run(const std::string& arguments) { return run_program("cgademo", arguments); }

std::string read_text(const fs::path& path) { return file_bytes(path); }

fs::path fresh_dir(const std::string& name) { return scratch_dir(name); }

TEST(CgademoRun, HeadlessRunCapturesEveryPageInOrder) {
    const fs::path out = fresh_dir("cgademo");
    const ProgramResult result = run("--headless --quiet --out " + quoted(out));
    ASSERT_EQ(result.status, 0) << result.output;

    // One key snapshot per wait of the sequence, then the exit snapshot in text mode.
    int key_snapshots = 0;
    // Directory entries come in no fixed order, so the last snapshot is found by comparing names.
    // Zero-padded numbers make text order the run's order: 002 sorts before 010, where a bare 10
    // would sort before 2.
    std::string last;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        // In 001-key.png the five characters from position 3 are "-key."; the size test keeps
        // substr inside the name. The extension test stops the snapshot's .bin and .json from
        // being counted too.
        if (name.size() > 8 && name.substr(3, 5) == "-key." && entry.path().extension() == ".png") ++key_snapshots;
        if (entry.path().extension() == ".json" && name > last) last = name;
    }
    EXPECT_EQ(key_snapshots, 13);
    ASSERT_NE(last.find("exit"), std::string::npos);
    const std::string exit_state = read_text(out / last);
    EXPECT_NE(exit_state.find("\"mode\": 3"), std::string::npos) << exit_state;
    // 33 is 32 + 1: in text mode the low four bits of the CGA colour select register give the
    // border, and 1 is blue.
    EXPECT_NE(exit_state.find("\"colour_select\": 33"), std::string::npos) << "blue border: " << exit_state;

    EXPECT_EQ(fs::file_size(out / "001-key.bin"), 16384u);
    const std::string index = read_text(out / "index.html");
    EXPECT_NE(index.find("001-key.png"), std::string::npos);
    const std::string console = read_text(out / "console.txt");
    EXPECT_NE(console.find("  A demonstration of IBM PC graphics\r\n"), std::string::npos);
    EXPECT_NE(console.find("    T U R T L E  F U N C T I O N S"), std::string::npos);
    // One find over the joined text requires these lines in this order with nothing between them.
    const char* conversions =
        "   Below are a few Unit Conversions\r\n\r\n\r\n\r\n\r\n"
        "4.000000 inches    = 10.160000 cm\r\n"
        "10.000000 cm       = 3.937008 inches\r\n"
        "90.000000 degrees  = 1.570796 radians\r\n"
        "1.000000 radians   = 57.295780 degrees\r\n"
        "4.000000 ounces    = 113.398092 grams\r\n"
        "50.000000 grams    = 1.763700 ounces\r\n"
        "10.000000 gallons  = 37.854100 liters\r\n"
        "50.000000 liters   = 13.213610 gallons\r\n"
        "4.000000 pounds    = 1.814369 kilograms\r\n"
        "50.000000 kilogram = 110.231131 pounds\r\n";
    EXPECT_NE(console.find(conversions), std::string::npos) << console;
    fs::remove_all(out);
}

TEST(CgademoRun, BadHostInputExitsTwoBeforeRunning) {
    // A regular file stands where a parent directory is needed, so nothing can be created beneath
    // it.
    const fs::path blocker = fresh_dir("blocker");
    { std::ofstream(blocker.string()) << "a file, not a directory"; }
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--out", "--out needs a value"},
        {"--keys space,nokey", "unknown key name 'nokey'"},
        {"--keys 0x12345", "unknown key name '0x12345'"},
        {"--out " + quoted(blocker / "sub"), "cannot create output directory"},
        {"--trace /nonexistent-dir/trace.txt", "cannot write trace file"},
        {"--printer laser", "is not ibm, daisy or none"},
        {"--memory lots", "--memory"},
        {"--monitor tv", "is not rgb, composite, green, amber or white"},
        {"--video", "--video needs a value"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments << ": " << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << ": " << result.output;
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
    fs::remove(blocker);
}

TEST(CgademoRun, HelpListsTheOptions) {
    const ProgramResult result = run("--help");
    EXPECT_EQ(result.status, 0);
    for (const char* option : {"--headless", "--out DIR", "--keys LIST", "--trace FILE", "--quiet", "Shift+F11",
                               "Ctrl+F11", "Shift+F12", "Ctrl+F12", "window.conf"}) {
        EXPECT_NE(result.output.find(option), std::string::npos) << option;
    }
    // Readable in an 80-column terminal.
    std::size_t start = 0;
    // Lengths are in bytes without the newline. A last line with no newline ends at the text's
    // size, and start then passes it and ends the loop: for "ab", newline, "cd" the spans are 0 to
    // 2 and 3 to 5, then start is 6.
    while (start < result.output.size()) {
        std::size_t end = result.output.find('\n', start);
        if (end == std::string::npos) end = result.output.size();
        EXPECT_LE(end - start, 80u) << result.output.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace
