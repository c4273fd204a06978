// Every program run headless twice gives the same capture, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Every file of a capture directory by name.
std::map<std::string, std::string> capture_files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = file_bytes(entry.path());
    return files;
}

// The parameter is a program's name, so each listed program is a test of its own and fails on its
// own.
class Determinism : public ::testing::TestWithParam<std::string> {};

TEST_P(Determinism, TwoHeadlessRunsLeaveIdenticalCaptures) {
    const std::string program = GetParam();
    // The two directories have different names, so a path written into a capture file or printed
    // would also show as a difference.
    const fs::path first = scratch_dir(program + "-first"), second = scratch_dir(program + "-second");
    const ProgramResult a = run_program(program, "--headless --quiet --out " + quoted(first));
    const ProgramResult b = run_program(program, "--headless --quiet --out " + quoted(second));
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_EQ(a.output, b.output);

    const auto one = capture_files(first), two = capture_files(second);
    // Guards against two captures that agree only because both lack the main files.
    EXPECT_TRUE(one.count("index.html") && one.count("sound.wav") && one.count("console.txt"));
    // With equal sizes, finding each name of the first run in the second proves the sets of names
    // equal, so the second needs no walk of its own.
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        const auto other = two.find(name);
        ASSERT_NE(other, two.end()) << name << " only in the first run";
        EXPECT_TRUE(bytes == other->second) << name << " differs between the runs";
    }
    fs::remove_all(first);
    fs::remove_all(second);
}

// The program names become test names as they are, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryProgram, Determinism,
                         ::testing::ValuesIn(listed_programs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
