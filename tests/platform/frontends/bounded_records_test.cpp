// What a long run records stays bounded: the port log lets its older half go,
// and the capture takes the console's and the printer's bytes, and the sheets
// that have left the printer, to their files as the run goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/daisy_wheel.h"
#include "devices/graphics_printer.h"
#include "frontends/capture/capture.h"
#include "machine/machine.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BoundedRecords, ThePortLogKeepsTheLatestAccessesWithinItsLimit) {
    pc::Machine machine{pc::MachineConfig{}};
    machine.log_ports = true;
    const std::size_t total = pc::Machine::port_log_limit + pc::Machine::port_log_limit / 4;
    for (std::size_t i = 0; i < total; ++i) machine.port_out(0x3D9, static_cast<std::uint8_t>(i));
    ASSERT_LE(machine.port_log.size(), pc::Machine::port_log_limit);
    EXPECT_GE(machine.port_log.size(), pc::Machine::port_log_limit / 2);
    EXPECT_EQ(machine.port_log.back().value, static_cast<std::uint8_t>(total - 1));
    EXPECT_EQ(machine.port_log.back().cycle, machine.clock.cycles());
}

TEST(BoundedRecords, TheCaptureTakesConsoleAndPrinterBytesAsTheRunGoes) {
    const fs::path dir = scratch_dir("bounded-records");
    fs::remove_all(dir);
    pc::Machine machine{pc::MachineConfig{}};
    std::string console, printed;
    {
        pc::CaptureDirectory capture(dir.string());
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 1000; ++i) {
                const auto byte = static_cast<std::uint8_t>('a' + (round * 1000 + i) % 26);
                machine.console.push_back(byte);
                console += static_cast<char>(byte);
                machine.printer.print(static_cast<std::uint8_t>(byte ^ 0x20));
                printed += static_cast<char>(byte ^ 0x20);
            }
            capture.record(machine);
            EXPECT_TRUE(machine.console.empty());
            EXPECT_TRUE(machine.printer.bytes().empty());
        }
        capture.finish(machine, "test", "to the end");
    }
    EXPECT_EQ(read_file(dir / "console.txt"), console);
    EXPECT_EQ(read_file(dir / "lpt1.prn"), printed);
    fs::remove_all(dir);
}


// A long job on the graphics printer: lines that straddle the perforation,
// underlines, bells in the margin, sheets fed through blank, then `ending`.
std::string long_print_job(const std::string& ending) {
    std::string job = "\x1b" "3\x25";  // 37/216 inch a line: some lines cross a perforation
    for (int sheet = 0; sheet < 6; ++sheet) {
        if (sheet % 5 == 3) {
            job += "\f\f";  // a sheet through blank
            continue;
        }
        for (int line = 0; line < 60; ++line) {
            job += "\x1b-\x01Sheet " + std::to_string(sheet) + " line " + std::to_string(line);
            job += std::string("\x1b-\x00", 3);
            if (line % 17 == 5) job += "\a";
            job += " ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789\r\n";
        }
    }
    return job + ending;
}

// The same on the daisy wheel, which also feeds back: every few lines it
// goes back to strike over the line above, and at each sheet's end it rolls
// back as far as the paper comes (onto the sheet before) to add a line there.
std::string long_daisy_job(const std::string& ending) {
    std::string job = "\x1b\x1e\x11";  // 17/48 inch a line: some lines cross a perforation
    for (int sheet = 0; sheet < 6; ++sheet) {
        if (sheet % 5 == 3) {
            job += "\f\f";
            continue;
        }
        for (int line = 0; line < 26; ++line) {
            job += "\x1b" "ESheet " + std::to_string(sheet) + " line " + std::to_string(line) + "\x1bR";
            if (line % 7 == 5) job += "\a";
            job += " ABCDEFG \x1bOabcdefg\x1b& 0123\r\n";
            if (line % 9 == 4) job += "\x1b\n\x1b" "D---\x1bU\n\r";
        }
        for (int back = 0; back < 40; ++back) job += "\x1b\n";
        job += "from the bottom of the sheet before\r\f\f";
    }
    return job + ending;
}

using MakePrinter = std::unique_ptr<pc::PrinterModel> (*)();

struct LongJob {
    MakePrinter make;
    std::string job;
    int held_at_end;  // sheets still on the paper when the job ends
    // Sheets' ink the paper may hold at once: those it can still reach, one
    // more under a line across the perforation, and those finished since the
    // capture last took sheets.
    int most_inked;
};

// The capture of a run writes the same pages as the paper written whole at
// the end, while the paper holds no more than a few sheets.
void expect_sheets_written_as_they_go(const LongJob& c) {
    const fs::path at_end = scratch_dir("sheets-at-end");
    const fs::path as_it_goes = scratch_dir("sheets-as-it-goes");
    fs::remove_all(at_end);
    fs::remove_all(as_it_goes);
    fs::create_directories(at_end);

    const std::unique_ptr<pc::PrinterModel> whole = c.make();
    for (char byte : c.job) whole->receive(static_cast<std::uint8_t>(byte));
    const std::vector<std::string> names = pc::write_paper(whole->finish(), at_end.string());
    const int sheets = whole->paper().sheet_count();
    ASSERT_GE(sheets, 5);

    pc::Machine machine{pc::MachineConfig{}};
    machine.printer.attach(c.make());
    const pc::Paper& paper = machine.printer.model()->paper();
    int most_inked = 0;
    {
        pc::CaptureDirectory capture(as_it_goes.string());
        for (std::size_t i = 0; i < c.job.size(); ++i) {
            machine.printer.print(static_cast<std::uint8_t>(c.job[i]));
            if (i % 512 == 0) capture.record(machine);
            most_inked = std::max(most_inked, paper.sheets_inked());
        }
        capture.record(machine);
        EXPECT_EQ(paper.first_held_sheet(), sheets - c.held_at_end);
        EXPECT_TRUE(fs::exists(as_it_goes / ("page-" + std::to_string(sheets - c.held_at_end) + ".png")));
        capture.finish(machine, "test", "to the end");
    }
    EXPECT_LE(most_inked, c.most_inked);
    for (const std::string& name : names) {
        EXPECT_EQ(read_file(as_it_goes / name), read_file(at_end / name)) << name;
    }
    EXPECT_FALSE(fs::exists(as_it_goes / ("page-" + std::to_string(sheets + 1) + ".png")));
    fs::remove_all(at_end);
    fs::remove_all(as_it_goes);
}

// Form feeds at the end leave a blank sheet behind, which is no page; text at
// the end stays on the sheet in the printer until the finish.
TEST(BoundedRecords, TheGraphicsPrintersSheetsAreWrittenAsTheyLeave) {
    const MakePrinter graphics = [] { return std::unique_ptr<pc::PrinterModel>(new pc::GraphicsPrinter); };
    SCOPED_TRACE("ending in form feeds");
    expect_sheets_written_as_they_go({graphics, long_print_job("\f\f"), 0, 2});
    SCOPED_TRACE("ending in text");
    expect_sheets_written_as_they_go({graphics, long_print_job("\f\fthe last words\r\n"), 1, 2});
}

// The daisy wheel's paper can still come back onto the sheet before the one
// in the printer, so that one stays too (here a blank one, which counts once
// the last words are printed after it).
TEST(BoundedRecords, TheDaisyWheelsSheetsAreWrittenAsTheyLeave) {
    const MakePrinter daisy = [] { return std::unique_ptr<pc::PrinterModel>(new pc::DaisyWheel); };
    SCOPED_TRACE("ending in form feeds");
    expect_sheets_written_as_they_go({daisy, long_daisy_job("\f\f"), 0, 4});
    SCOPED_TRACE("ending in text");
    expect_sheets_written_as_they_go({daisy, long_daisy_job("\f\fthe last words\r\n"), 2, 4});
}

// A page that cannot be written is reported when it is met, once, and again
// at the end; the sheets after it are still let go of as they leave, and the
// PDF and index are finished.
TEST(BoundedRecords, APageThatCannotBeWrittenStillLetsTheSheetsGo) {
    const fs::path dir = scratch_dir("sheets-unwritable");
    fs::remove_all(dir);
    pc::Machine machine{pc::MachineConfig{}};
    machine.printer.attach(std::make_unique<pc::GraphicsPrinter>());
    const pc::Paper& paper = machine.printer.model()->paper();
    constexpr int sheets = 12;
    int most_inked = 0;
    std::vector<int> reported;  // the sheets whose record() reported the failure
    {
        pc::CaptureDirectory capture(dir.string());
        fs::create_directories(dir / "page-2.png" / "in-the-way");
        for (int sheet = 0; sheet < sheets; ++sheet) {
            for (char byte : "sheet " + std::to_string(sheet + 1) + "\r\n\f") machine.printer.print(static_cast<std::uint8_t>(byte));
            try {
                capture.record(machine);
            } catch (const std::runtime_error& failure) {
                EXPECT_NE(std::string(failure.what()).find("page-2.png"), std::string::npos) << failure.what();
                reported.push_back(sheet);
            }
            most_inked = std::max(most_inked, paper.sheets_inked());
        }
        try {
            capture.finish(machine, "test", "to the end");
            ADD_FAILURE() << "the unwritable page was not reported";
        } catch (const std::runtime_error& failure) {
            EXPECT_NE(std::string(failure.what()).find("page-2.png"), std::string::npos) << failure.what();
        }
    }
    EXPECT_EQ(reported, std::vector<int>{1}) << "reported once, as page 2 left the printer";
    EXPECT_LE(most_inked, 1);
    EXPECT_EQ(paper.first_held_sheet(), sheets);
    EXPECT_TRUE(fs::is_regular_file(dir / "page-1.png"));
    EXPECT_FALSE(fs::exists(dir / "page-3.png"));
    EXPECT_TRUE(fs::is_regular_file(dir / "index.html"));
    if (pc::PrintoutPdf::available()) {
        EXPECT_GT(fs::file_size(dir / "printout.pdf"), 0u);
    }
    fs::remove_all(dir);
}

}  // namespace
