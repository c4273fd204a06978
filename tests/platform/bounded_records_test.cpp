// What a long run records stays bounded: the port log lets its older half go,
// and the capture takes the console's and the printer's bytes to their files
// as the run goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontends/capture.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;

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
    const fs::path dir = fs::temp_directory_path() / "talvane-bounded-records";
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
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(dir / "console.txt"), console);
    EXPECT_EQ(read(dir / "lpt1.prn"), printed);
    fs::remove_all(dir);
}

}  // namespace
