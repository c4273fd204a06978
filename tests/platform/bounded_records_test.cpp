// What a long run records stays bounded: the port log lets its older half go,
// and the capture takes the console's and the printer's bytes, and the sheets
// that have left the printer, to their files as the run goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "devices/graphics_printer.h"
#include "frontends/capture.h"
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
    for (int sheet = 0; sheet < 10; ++sheet) {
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

TEST(BoundedRecords, TheCaptureWritesFinishedSheetsAsTheRunGoes) {
    struct Case {
        const char* ending;
        bool last_sheet_held;  // still in the printer when the job ends
    };
    // Form feeds at the end leave a blank sheet behind, which is no page;
    // text at the end stays on the sheet in the printer until the finish.
    for (const Case& c : {Case{"\f\f", false}, Case{"\f\fthe last words\r\n", true}}) {
        SCOPED_TRACE(c.ending);
        const std::string job = long_print_job(c.ending);
        const fs::path at_end = scratch_dir("sheets-at-end");
        const fs::path as_it_goes = scratch_dir("sheets-as-it-goes");
        fs::remove_all(at_end);
        fs::remove_all(as_it_goes);
        fs::create_directories(at_end);

        pc::GraphicsPrinter whole;
        for (char byte : job) whole.receive(static_cast<std::uint8_t>(byte));
        const std::vector<std::string> names = pc::write_paper(whole.finish(), at_end.string());
        const int sheets = whole.paper().sheet_count();
        ASSERT_GE(sheets, 9);

        pc::Machine machine{pc::MachineConfig{}};
        machine.printer.attach(std::make_unique<pc::GraphicsPrinter>());
        const auto& printer = dynamic_cast<const pc::GraphicsPrinter&>(*machine.printer.model());
        std::size_t most_strikes = 0;
        {
            pc::CaptureDirectory capture(as_it_goes.string());
            for (std::size_t i = 0; i < job.size(); ++i) {
                machine.printer.print(static_cast<std::uint8_t>(job[i]));
                if (i % 512 == 0) capture.record(machine);
                most_strikes = std::max(most_strikes, printer.paper().strikes().size());
            }
            capture.record(machine);
            // The paper holds only the sheet in the printer, if that has ink.
            EXPECT_EQ(printer.paper().first_held_sheet(), sheets - (c.last_sheet_held ? 1 : 0));
            EXPECT_TRUE(fs::exists(as_it_goes / ("page-" + std::to_string(sheets - 1) + ".png")));
            capture.finish(machine, "test", "to the end");
        }
        // Never much more than a sheet's strikes (a sheet has some 60 x 80).
        EXPECT_LT(most_strikes, whole.paper().strikes().size() / 4);
        for (const std::string& name : names) {
            EXPECT_EQ(read_file(as_it_goes / name), read_file(at_end / name)) << name;
        }
        EXPECT_FALSE(fs::exists(as_it_goes / ("page-" + std::to_string(sheets + 1) + ".png")));
        fs::remove_all(at_end);
        fs::remove_all(as_it_goes);
    }
}

}  // namespace
