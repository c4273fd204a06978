// What the window keeps from one run to the next, and how its status line is laid out.
#include <gtest/gtest.h>

#if __has_include(<SDL.h>)
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frontends/window/remembered_window.h"
#include "frontends/window/status_line.h"
#include "frontends/window/window_layout.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class Variable {
public:
    // The old value is copied into a string before the change, since the pointer from getenv may
    // not outlive setenv or unsetenv. A null value unsets the variable for the object's life.
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Variable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Kept as a pointer, not copied, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set before, which the destructor must tell from one set to
    // an empty string: the first is unset again, the second set back.
    std::optional<std::string> old_;
};

// Each block ends the life of its variables, so the environment is restored before the next block
// sets its own. An absolute XDG_CONFIG_HOME wins, a relative one falls back to .config under HOME,
// and with neither variable the path is empty.
TEST(RememberedWindow, TheFileIsInTheUsersConfigurationFolder) {
    {
        const Variable config("XDG_CONFIG_HOME", "/somewhere/config"), home("HOME", "/home/user");
        EXPECT_EQ(pc::remembered_window_path(), "/somewhere/config/talvane/window.conf");
    }
    {
        const Variable config("XDG_CONFIG_HOME", "relative/is/not/allowed"), home("HOME", "/home/user");
        EXPECT_EQ(pc::remembered_window_path(), "/home/user/.config/talvane/window.conf");
    }
    {
        const Variable config("XDG_CONFIG_HOME", nullptr), home("HOME", nullptr);
        EXPECT_EQ(pc::remembered_window_path(), "");
    }
}

TEST(RememberedWindow, WrittenWholeAndReadBack) {
    // The test creates none of these nested folders, so the write has to make them itself.
    const fs::path file = scratch_dir("remembered") / "made" / "by" / "write" / "window.conf";
    pc::RememberedWindow settings;
    settings.width = 900;
    settings.height = 700;
    // A negative position is a valid setting and has to survive the round trip, unlike a negative
    // height.
    settings.x = -20;
    settings.y = 40;
    settings.volume = 70;
    std::string error;
    ASSERT_TRUE(pc::write_remembered_window(file.string(), settings, error)) << error;
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
    const pc::RememberedWindow read = pc::read_remembered_window(file.string());
    EXPECT_EQ(read.width, 900);
    EXPECT_EQ(read.height, 700);
    EXPECT_EQ(read.x, -20);
    EXPECT_EQ(read.y, 40);
    EXPECT_EQ(read.volume, 70);
}

// A file damaged or edited by hand never keeps the window from opening:
// what cannot be a setting is passed over.
TEST(RememberedWindow, WhatCannotBeASettingIsPassedOver) {
    const fs::path file = scratch_dir("remembered-damaged") / "window.conf";
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read. Only the width is usable: the first height is negative, x has letters after its
    // digits, y has no value, the volume is too high and the last height does not fit a 32-bit
    // int. The unknown and the empty name must not disturb the rest.
    std::ofstream(file) << "width=800\nheight=-5\nx=12abc\ny\nvolume=250\ncolour=blue\n=3\nheight=99999999999\n";
    const pc::RememberedWindow read = pc::read_remembered_window(file.string());
    EXPECT_EQ(read.width, 800);
    EXPECT_FALSE(read.height);
    EXPECT_FALSE(read.x);
    EXPECT_FALSE(read.y);
    EXPECT_FALSE(read.volume);
    const pc::RememberedWindow missing = pc::read_remembered_window((file.parent_path() / "none").string());
    EXPECT_FALSE(missing.width);
}

TEST(RememberedWindow, AFolderThatCannotBeWrittenSaysWhy) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path folder = scratch_dir("remembered-read-only");
    fs::create_directories(folder);
    // Read and search without write, so the folder "talvane" cannot be made inside; the error has
    // to name that folder.
    chmod(folder.c_str(), 0555);
    std::string error;
    EXPECT_FALSE(pc::write_remembered_window((folder / "talvane" / "window.conf").string(), {}, error));
    EXPECT_NE(error.find((folder / "talvane").string()), std::string::npos) << error;
    // The mode stays on disk after the test, so it is put back. The checks above are EXPECTs,
    // which do not return early, so this line is reached even when they fail.
    chmod(folder.c_str(), 0755);
}

TEST(StatusLine, TheLeftPartGivesWayToTheRight) {
    struct Case {
        const char* left;
        const char* right;
        int columns;
        const char* line;
    };
    // With 20 columns the right part takes 10 and a gap of two stays free, leaving 8 for the left:
    // "scree" and three dots. A right part too long for the line is itself cut and the left one
    // dropped.
    const Case cases[] = {
        {"paused", "2x", 12, "paused    2x"},
        {"screenshot saved", "volume 90%", 20, "scree...  volume 90%"},
        {"finished - press any key", "", 10, "finishe..."},
        {"ab", "a right part longer than the line", 8, "a right"},
    };
    for (const Case& test : cases) {
        const std::string line = pc::status_text(test.left, test.right, test.columns);
        EXPECT_EQ(line.size(), static_cast<std::size_t>(test.columns)) << test.left;
        // Padding at the end is trimmed before comparing, as the full width was checked just
        // above; the fourth line really ends in a space.
        EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), test.line) << test.left;
    }
    // The end of a path is what is kept: three dots and the last seven characters make the ten
    // allowed.
    EXPECT_EQ(pc::shortened_path("/a/long/path/to/out", 10), ".../to/out");
    EXPECT_EQ(pc::shortened_path("out/prntest", 20), "out/prntest");
}

// The picture keeps the monitor's 4:3 shape with the status line right under
// it, both centred, at any window size.
TEST(WindowLayout, ThePictureIsFourByThreeWithTheStatusLineUnderIt) {
    // The first element names std::pair, which lets the bare braces after it take the same type.
    for (const auto& [width, height] : {std::pair{704, 540}, {1056, 804}, {1280, 1024}, {3840, 2160}, {352, 276},
                                       {900, 600}, {2464, 1884}}) {
        const pc::WindowLayout layout = pc::window_layout(width, height);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // Whole pixels cannot always hit 4:3, so the two products may differ by 4, which is one
        // pixel of height.
        EXPECT_LE(std::abs(layout.picture.w * 3 - layout.picture.h * 4), 4);
        EXPECT_EQ(layout.status.y, layout.picture.y + layout.picture.h);
        EXPECT_EQ(layout.status.w, layout.picture.w);
        EXPECT_LE(layout.status.y + layout.status.h, height);
        EXPECT_LE(layout.picture.x + layout.picture.w, width);
        EXPECT_EQ(layout.status.h, 12 * layout.text_scale);
        EXPECT_LE(layout.text_x + layout.columns * 8 * layout.text_scale, layout.picture.x + layout.picture.w);
        EXPECT_GE(layout.columns, 40);
    }
    // The window made for a picture holds it with nothing to spare.
    const pc::WindowLayout exact = pc::window_layout(1056, pc::window_height_for(1056));
    EXPECT_EQ(exact.picture.w, 1056);
    EXPECT_EQ(exact.picture.y, 0);
}

}  // namespace
#endif
