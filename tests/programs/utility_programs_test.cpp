// prntest, daisytest and sysinfo run headless: the printer's bytes, the
// printed pages and the screen text on standard output.
#include <gtest/gtest.h>


#include <filesystem>
#include <initializer_list>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string out;  // standard output
    fs::path directory;
};

// Runs a program headless with `options` into a fresh directory of its own.
ProgramRun run(const std::string& program, const std::string& options = "") {
    // The number goes on across the tests of one process, so two runs of the same program, as in
    // the sysinfo cases, never share a directory.
    static int runs = 0;
    ProgramRun result;
    result.directory = scratch_dir(program + "-" + std::to_string(++runs));
    const ProgramResult run =
        run_program(program, "--headless --quiet --out " + quoted(result.directory) + " " + options, "", false);
    result.status = run.status;
    result.out = run.output;
    return result;
}

std::string read_file(const fs::path& path) { return file_bytes(path); }

class UtilityPrograms : public ::testing::Test {
protected:
    // Called after a failed ASSERT as well, so the directories go away whatever the result.
    void TearDown() override {
        for (const fs::path& directory : made_) fs::remove_all(directory);
    }
    ProgramRun run_headless(const std::string& program, const std::string& options = "") {
        ProgramRun result = run(program, options);
        // Recorded before the caller has checked anything, so a failed run is cleaned up too.
        made_.push_back(result.directory);
        return result;
    }
    std::vector<fs::path> made_;
};

// What the string printer sends: CR before each LF.
std::string text(const std::string& s) {
    // "a\n" becomes a, CR, LF. Control codes sent by themselves must not go through here: a bare
    // line feed would gain a carriage return.
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
std::string esc(char c) { return std::string("\x1B") + c; }

// Appends the pieces in order.
void add(std::string& bytes, std::initializer_list<std::string> pieces) {
    for (const std::string& piece : pieces) bytes += piece;
}

// The expected stream of prntest, built by hand: text() for what goes through the string printer,
// plain literals and esc() for the single codes between. The order matters, as the test compares
// the whole stream.
std::string prntest_bytes() {
    std::string b;
    b += text("\nThis is a test program to check the IBM Graphics printer\n");
    b += text("and the Talvane1 Library\n\n\n");
    // The closing code is expected although the line end has already turned wide print off.
    add(b, {"\x0E", text("This is the wide print\n"), text("A simple carriage return has turned it off\n"), "\x14"});
    add(b, {esc('G'), text("This is double strike printing\n"), text("A carriage return did NOT turn it off\n"), esc('H')});
    add(b, {esc('E'), text("This is emphasized print\n")});
    add(b, {esc('G'), text("This is both emphasized and double strike\n"), esc('H'), esc('F')});
    add(b, {text("Following this line the printer buzzer should sound\n"), "\x07"});
    add(b, {"\x0F", text("This is compressed print\n"), text("A carriage return does NOT turn it off\n"), "\x12"});
    add(b, {text("There should be a backspace character"), "\x08", text("right after the word character\n")});
    add(b, {text("There should be a tab"), "\x09", text("right after the word tab\n")});
    // This line feed is sent as a single code, so no CR comes before it, unlike the line ends
    // around it.
    add(b, {text("The line feed character here"), "\x0A", text("moves the line up one and moves the carriage back\n")});
    // Three styles are switched on together and then off one by one. The line goes on afterwards,
    // so no line end may come in between.
    add(b, {text("\n\nThis "), "\x0E", esc('G'), esc('E'), text("is a"), "\x14", esc('H'), esc('F')});
    add(b, {text("simple test line "), "\x0F", text("With different type styles\n"), "\x12"});
    add(b, {text("Next is a Form Feed character to eject the page\n"), "\x0C"});
    return b;
}

std::string daisytest_bytes() {
    std::string b;
    b += text("The following is a test of the Talvane #1 Library with a\n");
    b += text("daisy wheel printer.  The library was designed using an\n");
    b += text("Epson DX-10 printer.  This printer is designed to be\n");
    b += text("Diablo 630 compatible therefore the commands in the\n");
    b += text("library should be applicable to many Daisy wheels.\n\n\n");
    // The literal is split after \x0A because a hex escape takes in all the hex digits that
    // follow, and the a to f of the alphabet would be read as part of it. The bare and the escaped
    // line feed both go without a CR.
    add(b, {"ABCDEFGHI\x0A" "abcdefghi", esc('\x0A'), "ABCDEFGHI"});
    for (int i = 0; i < 4; ++i) b += "\r\n";
    b += text("\nNotice that in the above a LF was sent to the printer. This\n");
    b += text("did advance the paper one line but did NOT do a carriage return.\n");
    b += text("The reverse line feed performed in a similar manner.");
    // Each half-line shift is undone by the opposite one: U, "sub", D, and then D, "super", U, so
    // the text returns to its own line.
    add(b, {text("\n\nNow lets do some "), esc('U'), "sub", esc('D'), " and ", esc('D'), "super", esc('U')});
    b += text("Scripting with the printer.\n\n");
    add(b, {esc('W'), text("Now we will do shadow printing\n"), "Now let's ", esc('E'), "underline", esc('R')});
    b += text(" a bit of print\n");
    add(b, {esc('O'), text("This line is printed using bold print\n"), esc('&')});
    // The byte after the escape pair is its argument, 120 divided by the pitch: 15 for 8, 12 for
    // 10 and 10 for 12. So the \x0C and \x0A in the next two lines neither eject the page nor feed
    // a line, and they stay outside text() so that no CR is put before the 10.
    add(b, {esc('\x1F'), "\x0F", text("\nNow let's use 8 pitch print\n")});
    add(b, {esc('\x1F'), "\x0C", text("\nNow let's use 10 pitch print\n")});
    add(b, {esc('\x1F'), "\x0A", text("\nNow let's use 12 pitch print\n")});
    // Here \x0C has no escape before it and is the form feed that ends the page.
    add(b, {text("\n\n\nThis is the end of the daisy wheel print test\n"), "\x0C"});
    return b;
}

TEST_F(UtilityPrograms, PrntestSendsItsTestPageAndPrintsOnePage) {
    const ProgramRun r = run_headless("prntest");
    ASSERT_EQ(r.status, 0);
    const std::string sent = read_file(r.directory / "lpt1.prn");
    EXPECT_EQ(sent, prntest_bytes());
    // The expected stream takes its line ends from text(), so this checks the CR LF against a
    // literal as well.
    EXPECT_EQ(sent.substr(0, 2), "\r\n");
    EXPECT_EQ(r.out, "The following program acesses the IBM Graphics printer\nAll done now!\n");
    EXPECT_TRUE(fs::exists(r.directory / "page-1.png"));
    EXPECT_FALSE(fs::exists(r.directory / "page-2.png"));  // the form feed leaves the next sheet blank
    // The buzzer code leaves no mark on paper, so the log is where it shows.
    EXPECT_NE(read_file(r.directory / "printer-log.txt").find("bell"), std::string::npos);
    EXPECT_NE(read_file(r.directory / "index.html").find("<img src=\"page-1.png\""), std::string::npos);
}

TEST_F(UtilityPrograms, WithNoPrinterTheBytesStillGoOutAndNothingIsPrinted) {
    const ProgramRun r = run_headless("prntest", "--printer none");
    ASSERT_EQ(r.status, 0);
    // The same bytes as with a printer: the option changes what becomes of them, not what the
    // program sends.
    EXPECT_EQ(read_file(r.directory / "lpt1.prn"), prntest_bytes());
    EXPECT_EQ(r.out, "The following program acesses the IBM Graphics printer\nAll done now!\n");
    EXPECT_FALSE(fs::exists(r.directory / "page-1.png"));
}

TEST_F(UtilityPrograms, DaisytestSendsItsTestPageAndWritesNoScreenText) {
    const ProgramRun r = run_headless("daisytest");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(read_file(r.directory / "lpt1.prn"), daisytest_bytes());
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::exists(r.directory / "page-1.png"));
    EXPECT_FALSE(fs::exists(r.directory / "page-2.png"));
    EXPECT_FALSE(fs::exists(r.directory / "printer-log.txt"));  // every code known to the daisy wheel
}

TEST_F(UtilityPrograms, SysinfoShowsTheMachinesFigures) {
    const std::string heading =
        "\n\n\nThis program will read various information concerning your\n"
        "computer and display it on the screen using functions from\n"
        "the Talvane #1 library.\n\n\n\n\n";
    // One set of options and the lines sysinfo must print for it. A figure without an option keeps
    // its default, so the second case still shows 640 and ff.
    struct Case {
        const char* options;
        const char* figures;
    };
    // The decimal figures are signed 16-bit values and the hex ones unsigned: 0xC2C1 is 49857,
    // less 65536 gives -15679, and 65535 gives -1. 0x4461 is below 0x8000 and stays 17505.
    const Case cases[] = {
        {"--equipment 0x4461 --memory 640 --model 0xFF",
         "The equipment status is 17505 decimal or 4461 hex\n\n"
         "There are 640 Kilobytes of memory installed\n"
         "The model code number is 255 decimal or ff hex\n"},
        {"--equipment 0xC2C1",
         "The equipment status is -15679 decimal or c2c1 hex\n\n"
         "There are 640 Kilobytes of memory installed\n"
         "The model code number is 255 decimal or ff hex\n"},
        {"--memory 65535 --model 0xFD",  // the default word, a 16-bit size shown signed
         "The equipment status is 17005 decimal or 426d hex\n\n"
         "There are -1 Kilobytes of memory installed\n"
         "The model code number is 253 decimal or fd hex\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run_headless("sysinfo", c.options);
        ASSERT_EQ(r.status, 0) << c.options;
        // Standard output is compared whole, with plain LF line ends and no BEL in front, while
        // console.txt keeps both as the program wrote them.
        EXPECT_EQ(r.out, heading + c.figures) << c.options;
        // The console had BEL and CR LF line ends, as DOS wrote them.
        const std::string console = read_file(r.directory / "console.txt");
        EXPECT_EQ(console.substr(0, 3), "\x07\r\n");
    }
}

}  // namespace
