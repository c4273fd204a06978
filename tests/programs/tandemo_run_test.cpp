// tandemo run headless from start to end: every page in order, on mode 9
// screens with the right backgrounds, and the exclusive-or effects of plot.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// A mode 9 snapshot's raw buffer, read pixel by pixel.
struct Screen {
    std::string bytes;
    // Rows lie in four banks of 0x2000 bytes, chosen by row % 4, with 160 bytes to a row and two
    // pixels to a byte, the even column in the high half. Row 165, column 170 is in bank 1: 8192 +
    // 41 * 160 + 85 = 14837, high half. A snapshot too short for the offset makes at() throw,
    // which fails the test.
    int pixel(int row, int column) const {
        const std::size_t offset = static_cast<std::size_t>((row % 4) * 0x2000 + (row / 4) * 160 + column / 2);
        const auto byte = static_cast<unsigned char>(bytes.at(offset));
        return (column & 1) ? (byte & 0x0F) : (byte >> 4);
    }
    // Both corners are included, so rows 54 to 76 are 23 rows.
    int count(int row1, int col1, int row2, int col2, int colour) const {
        int n = 0;
        for (int r = row1; r <= row2; ++r) {
            for (int c = col1; c <= col2; ++c) n += pixel(r, c) == colour;
        }
        return n;
    }
};

class TandemoRun : public ::testing::Test {
protected:
    // One run serves the whole suite, as the tunes make it long in the program's own time. The
    // tests only read its capture, so they can run in any order.
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        out_ = new fs::path(fs::temp_directory_path() / ("talvane-test-tandemo-" + std::to_string(getpid())));
        // A directory left by an earlier process with the same id would otherwise mix its
        // snapshots with these.
        fs::remove_all(*out_);
        status_ = run_program("tandemo", "--headless --quiet --out " + quoted(*out_)).status;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*out_);
        delete out_;
    }
    // Builds the name shared by a snapshot's files: stem(4) is "004-key" and stem(14, "exit") is
    // "014-exit".
    static std::string stem(int n, const char* reason = "key") {
        char name[32];
        std::snprintf(name, sizeof name, "%03d-%s", n, reason);
        return name;
    }
    static Screen screen(int n) { return {file_bytes(*out_ / (stem(n) + ".bin"))}; }
    static std::string state(int n, const char* reason = "key") { return file_bytes(*out_ / (stem(n, reason) + ".json")); }

    static fs::path* out_;
    static int status_;
};

fs::path* TandemoRun::out_ = nullptr;
// Stays -1 until the run is over, so it can't be mistaken for success.
int TandemoRun::status_ = -1;

TEST_F(TandemoRun, EveryPageIsAModeNineScreenWithItsBackground) {
    ASSERT_EQ(status_, 0);
    // The background shows through palette register 0 and the border.
    const int backgrounds[] = {9, 9, 14, 1, 1, 9, 1, 7, 1, 0, 9, 9, 1};
    // Pages count from 1, as the snapshots do, and the array from 0.
    for (int page = 1; page <= 13; ++page) {
        SCOPED_TRACE(stem(page));
        const std::string json = state(page);
        EXPECT_NE(json.find("\"mode\": 9"), std::string::npos) << json;
        // The registers after 0 are in the pattern too, so a page that changed 1, 2 or 3 fails.
        // The comma after the background keeps 1 from matching 14.
        const std::string palette = "\"palette\": [" + std::to_string(backgrounds[page - 1]) + ", 1, 2, 3,";
        EXPECT_NE(json.find(palette), std::string::npos) << json;
        // Four banks of 0x2000 bytes make 32768, which covers the highest offset pixel() can ask
        // for.
        EXPECT_EQ(fs::file_size(*out_ / (stem(page) + ".bin")), 32768u);
    }
    // The fourteenth snapshot must be the one taken at exit, so a further wait for a key would
    // fail here.
    EXPECT_FALSE(fs::exists(*out_ / (stem(14) + ".png")));
    const std::string exit_state = state(14, "exit");
    EXPECT_NE(exit_state.find("\"mode\": 3"), std::string::npos) << exit_state;
    EXPECT_NE(exit_state.find("\"colour_select\": 33"), std::string::npos) << "blue border: " << exit_state;
}

TEST_F(TandemoRun, TitleEmblemInItsColours) {
    const Screen page = screen(1);
    EXPECT_EQ(page.pixel(165, 170), 15) << "solid body";
    EXPECT_EQ(page.pixel(158, 258), 8) << "olive leaf";
    EXPECT_EQ(page.pixel(141, 225), 9) << "eye";
    // 9 XOR 7 is 14: the glint is combined with the eye under it, not painted over it.
    EXPECT_EQ(page.pixel(141, 226), 14) << "colour-7 glint on the colour-9 eye";
    // Everything of the emblem stays in its region.
    int outside = 0;
    for (int row = 66; row < 200; ++row) {  // below Presents
        for (int column = 0; column < 320; ++column) {
            const bool in_region = row >= 66 && row <= 198 && column >= 100 && column <= 266;
            const bool prompt = row >= 120 && row < 144 && column < 72;  // key_prompt's cells
            const bool notice = row >= 192;
            // The prompt and the notice are drawn on the same page, so their cells are left out of
            // the search for stray pixels.
            if (!in_region && !prompt && !notice && page.pixel(row, column) != 0) ++outside;
        }
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(TandemoRun, PrimitivesPageDotsAndBoxInteriors) {
    const Screen page = screen(4);
    const int dots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4};
    // The dots stand on every second column from 10 to 50, and the colours start again from 0
    // after 15, so dot 20 has colour 4.
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(page.pixel(20, 10 + 2 * i), dots[i]) << "dot " << i;
    EXPECT_EQ(page.pixel(50, 20), 15);            // rectangle
    // The count equals the area only if not one pixel inside has another colour.
    EXPECT_EQ(page.count(54, 24, 76, 46, 4), 23 * 23);  // box inside it
    EXPECT_EQ(page.pixel(50, 80), 12);            // bordered box outline
    EXPECT_EQ(page.count(51, 81, 79, 109, 14), 29 * 29) << "interior plotted on a cleared screen";
    EXPECT_EQ(page.pixel(50, 140), 13);           // double box outline
    EXPECT_EQ(page.pixel(65, 155), 9);
    EXPECT_EQ(page.pixel(120, 160), 5);           // the two extra horizontal lines
    EXPECT_EQ(page.pixel(190, 160), 15);
}

TEST_F(TandemoRun, ColourSetPageShowsTheExclusiveOrEffects) {
    const Screen page = screen(10);
    // The trunk is colour 6, and 6 XOR 8 is 14. The moon is colour 7, which gives 15 under the
    // colour-8 crater and 8 under the colour-15 one.
    EXPECT_EQ(page.pixel(168, 205), 14) << "colour-8 knot on the brown trunk";
    EXPECT_EQ(page.pixel(171, 203), 14);
    EXPECT_EQ(page.pixel(40, 270), 15) << "colour-8 crater on the moon";
    EXPECT_EQ(page.pixel(44, 272), 8) << "colour-15 crater on the moon";
    EXPECT_EQ(page.pixel(155, 115), 14) << "window pane";
    EXPECT_EQ(page.pixel(185, 10), 2) << "ground";
}

// Both tunes play on the title page before its wait, and the closing page
// plays the theme tune (39606 delay units, about 37 s) before its own.
TEST_F(TandemoRun, TunesPlayBeforeTheirPagesWait) {
    const auto seconds = [](const std::string& json) {
        // The 8 added below is the length of this search text, and stod stops at the first
        // character after the number.
        const std::size_t at = json.find("\"time\": ");
        return std::stod(json.substr(at + 8));
    };
    EXPECT_GT(seconds(state(1)), 40.0);
    // Each state is saved when its page waits, so the difference is the time page 13 took to get
    // there, and 35 leaves a margin under the tune's 37 seconds.
    EXPECT_GT(seconds(state(13)) - seconds(state(12)), 35.0);
}

TEST_F(TandemoRun, TextReachesTheConsole) {
    const std::string console = file_bytes(*out_ / "console.txt");
    for (const char* line : {"\r\n A demonstration of Tandy-1000\r\n", " works with g++ 12, large model.\r\n",
                             "   T u r t l e    F u n c t i o n s", "   the full 16 color color-set.\r\n",
                             "Many different fonts possible", "50.000000 kilogram = 110.231131 pounds\r\n"}) {
        EXPECT_NE(console.find(line), std::string::npos) << line;
    }
    // The fonts page's sentence is at the top left of its screen, in white.
    EXPECT_GT(screen(11).count(0, 0, 7, 7, 15), 0);
}

}  // namespace
