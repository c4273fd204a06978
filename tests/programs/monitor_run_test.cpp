// Runs headless on another monitor: its pictures beside the exact ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Compares captures as maps from file name to bytes, which capture_files reads from a directory. A
// plain run gives the reference; the run with --monitor green must repeat its files exactly, apart
// from the index, and add one picture for each snapshot. A later run of another program into the
// green directory then shows that those pictures are cleared.
std::map<std::string, std::string> capture_files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = file_bytes(entry.path());
    return files;
}

TEST(MonitorRun, EachSnapshotAlsoOnTheMonitorAndTheExactFilesAsTheyWere) {
    const fs::path plain = scratch_dir("monitor-rgb"), green = scratch_dir("monitor-green");
    ASSERT_EQ(run_program("cgademo", "--headless --quiet --out " + quoted(plain)).status, 0);
    const ProgramResult result = run_program("cgademo", "--headless --quiet --monitor green --out " + quoted(green));
    ASSERT_EQ(result.status, 0) << result.output;

    const auto exact = capture_files(plain), shown = capture_files(green);
    int pictures = 0;
    for (const auto& [name, bytes] : exact) {
        // The index differs by design, since it also shows the monitor's pictures.
        if (name == "index.html") continue;
        ASSERT_TRUE(shown.count(name)) << name;
        EXPECT_TRUE(shown.at(name) == bytes) << name << " changed with the monitor";
        // Each snapshot has one .json, so these names stand for the snapshots: 001-key.json leads
        // to 001-key.green.png.
        if (name.size() > 4 && name.compare(name.size() - 5, 5, ".json") == 0) {
            const std::string picture = name.substr(0, name.size() - 5) + ".green.png";
            ASSERT_TRUE(shown.count(picture)) << picture;
            // Starts at byte 1 because a PNG's first byte is 89h, before the letters.
            EXPECT_EQ(shown.at(picture).compare(1, 3, "PNG"), 0) << picture;
            EXPECT_NE(shown.at("index.html").find("<img src=\"" + picture + "\""), std::string::npos) << picture;
            ++pictures;
        }
    }
    EXPECT_EQ(pictures, 16);
    // Together with the name checks above, this leaves no room for an extra file besides the 16
    // pictures.
    EXPECT_EQ(shown.size(), exact.size() + 16);

    // A plain run in the same folder takes the monitor's pictures away with the rest.
    ASSERT_EQ(run_program("sysinfo", "--headless --quiet --out " + quoted(green)).status, 0);
    for (const auto& [name, bytes] : capture_files(green)) {
        EXPECT_EQ(name.find(".green.png"), std::string::npos) << name << " left from the run before";
    }
}

}  // namespace
