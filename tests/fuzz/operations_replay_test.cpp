// The fuzzer's harness run under the unit tests, for each graphics build:
// every kept input of tools/fuzz/regressions/<build>/ (findings once mended,
// and seeds), and every operation with each argument at its extremes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/declared_functions.h"
#include "tools/fuzz/operations.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EveryKeptInputRunsWithEveryInvariantHolding) {
    const fs::path folder = fs::path(TALVANE_SOURCE_DIR) / "tools/fuzz/regressions" / fuzz::build::name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
        const std::vector<std::uint8_t> input = read_bytes(entry.path());
        EXPECT_EQ(fuzz::run_operations(input.data(), input.size()), "") << entry.path().filename();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

// The header: the build's own adapter with a printer (bits 1-2), or the
// other adapter; the default equipment word, 640 KB, model byte FFh.
std::vector<std::uint8_t> header(bool other_adapter, std::uint8_t printer) {
    return {static_cast<std::uint8_t>((other_adapter ? 1 : 0) | (printer << 1)), 0x6D, 0x42, 0x80, 0x02, 0xFF};
}

// Each operation alone, its arguments alternating between two extremes (so
// that a row and a column, say, meet at every pair of edges); every text
// byte and key is the first of the two.
TEST(FuzzRegressions, EveryOperationTakesEveryPairOfExtremeArguments) {
    const std::uint16_t extremes[] = {0x0000, 0x0001, 0x0003, 0x000F, 0x00C7, 0x00C8,
                                      0x013F, 0x0140, 0x00FF, 0x7FFF, 0x8000, 0xFFFF};
    const std::size_t count = fuzz::operations().size();
    ASSERT_LT(count, 256u) << "an operation is picked by one byte";
    for (std::size_t op = 0; op < count; ++op) {
        for (const std::uint16_t first : extremes) {
            for (const std::uint16_t second : extremes) {
                // The other adapter once per value, the build's own for every pair.
                for (const bool other_adapter : {false, true}) {
                    if (other_adapter && first != second) continue;
                    std::vector<std::uint8_t> input = header(other_adapter, other_adapter ? 2 : 1);
                    input.push_back(static_cast<std::uint8_t>(op));
                    for (int i = 0; i < 64; ++i) {
                        const std::uint16_t value = i % 2 ? second : first;
                        input.push_back(static_cast<std::uint8_t>(value & 0xFF));
                        input.push_back(static_cast<std::uint8_t>(value >> 8));
                    }
                    EXPECT_EQ(fuzz::run_operations(input.data(), input.size(), 1), "")
                        << fuzz::operations()[op].name << " with arguments " << first << ", " << second << ", ..."
                        << (other_adapter ? " on the other adapter" : "");
                }
            }
        }
    }
}

// Every function the libraries' headers declare at the top level is one of
// the harness's operations, so that a new operation is fuzzed from the day it lands.
TEST(FuzzRegressions, EveryDeclaredOperationIsCalled) {
    std::set<std::string> called;
    for (const fuzz::Operation& operation : fuzz::operations()) called.insert(operation.name);
    // Reached otherwise: the fill stacks are checked as invariants, and the
    // glyph pictures' check runs at compile time.
    const std::set<std::string> not_operations = {"flood_fill_stack", "stroke_fill_stack", "picture_is_malformed"};
    const std::string other_surface = fuzz::build::tandy ? "/display/cga/" : "/display/tandy/";
    int declared = 0;
    for (const char* library : {"graphics", "utility"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(TALVANE_SOURCE_DIR) / library)) {
            const std::string path = entry.path().generic_string();
            if (entry.path().extension() != ".h" || path.find(other_surface) != std::string::npos) continue;
            const std::vector<std::uint8_t> bytes = read_bytes(entry.path());
            std::istringstream lines(std::string(bytes.begin(), bytes.end()));
            std::string line;
            while (std::getline(lines, line)) {
                const std::string name = declared_function(line);
                if (name.empty() || not_operations.count(name)) continue;
                ++declared;
                EXPECT_TRUE(called.count(name)) << name << " (" << entry.path().filename().string()
                                                << ") has no operation in tools/fuzz";
            }
        }
    }
    EXPECT_GT(declared, 100);
}

}  // namespace
