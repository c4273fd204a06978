// userprog, a program written as a user would (tests/programs/userprog), run
// headless: what it prints and the screens it leaves, whichever way it ends.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// The snapshot reasons in order, and each one's virtual time.
struct Shots {
    std::string reasons;
    std::vector<double> times;
};
Shots shots_in(const fs::path& dir) {
    std::vector<fs::path> jsons;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".json") jsons.push_back(entry.path());
    }
    std::sort(jsons.begin(), jsons.end());
    Shots shots;
    for (const fs::path& json : jsons) {
        const std::string stem = json.stem().string();
        shots.reasons += (shots.reasons.empty() ? "" : " ") + stem.substr(stem.find('-') + 1);
        const std::string text = file_bytes(json);
        shots.times.push_back(std::stod(text.substr(text.find("\"time\": ") + 8)));
    }
    return shots;
}

TEST(UserProgram, EnterAtEveryWaitEndsItByExitWithStatusThree) {
    const fs::path out = scratch_dir("userprog-enter");
    const ProgramResult run = run_program("userprog", "--headless --quiet --out " + quoted(out));
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_EQ(file_bytes(out / "console.txt"),
              "DOS 09h.\r\n"
              "*\r\n"
              "Press a key: \rread with echo: 0D\r\n"
              "waiting: 00\r\n"
              "Another: \r\n"
              "read without echo: 0D\r\n"
              "60 frames in about a second: yes\r\n"
              "40:66 25, page 1 at 1000\r\n"
              "Any key stops the square.\r\n"
              "50+ frames, key 0D, shifts 0\r\n"
              "DOS version 2.10\r\n"
              "started 1985-01-01 00:00\r\n"
              "set 00 00, 1985-02-29 refused: yes\r\n"
              "today is Thursday 1984-03-01, 09:30:00\r\n"
              "exit(3)\r\n");
    // Two waits for a key, the mode sets that clear a screen with something
    // on it (not the first, of the blank screen the machine starts with),
    // the poll that got Enter after a second, and the end.
    const Shots shots = shots_in(out);
    EXPECT_EQ(shots.reasons, "key key mode mode mode key mode exit");
    ASSERT_EQ(shots.times.size(), 8u);
    // The poll waits a second for its key (from the first poll, a moment
    // after the mode set before it).
    EXPECT_GE(shots.times[5] - shots.times[4], 1.0);
    EXPECT_LT(shots.times[5] - shots.times[4], 1.03);
    EXPECT_GT(fs::file_size(out / "008-exit.png"), 0u);
    EXPECT_NE(file_bytes(out / "index.html").find("run to its exit with status 3."), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "sound.wav"));
}

TEST(UserProgram, OtherKeysEndItThroughDosWithStatusFourAtTheirTimes) {
    const fs::path out = scratch_dir("userprog-keys");
    const ProgramResult run = run_program(
        "userprog", "--headless --quiet --out " + quoted(out) + " --keys a,b,3s:q --clock 1999-12-31T23:59:59");
    EXPECT_EQ(run.status, 4) << run.output;
    const std::string console = file_bytes(out / "console.txt");
    for (const char* line : {"started 1999-12-31 23:59\r\n", "Press a key: aread with echo: 61\r\n",
                             "Another: \r\nread without echo: 62\r\n", "key 71, shifts 0\r\n",
                             "int 21h AH=4Ch, status 4\r\n"}) {
        EXPECT_NE(console.find(line), std::string::npos) << line << " in\n" << console;
    }
    EXPECT_EQ(console.find("still here"), std::string::npos) << "the program went on after 4Ch";
    const Shots shots = shots_in(out);
    EXPECT_EQ(shots.reasons, "key key mode mode mode key mode exit");
    ASSERT_EQ(shots.times.size(), 8u);
    EXPECT_GE(shots.times[5], 3.0) << "q is pressed at 3 s of virtual time";
    EXPECT_LT(shots.times[5], 3.05);
    EXPECT_NE(file_bytes(out / "index.html").find("run to its exit with status 4."), std::string::npos);
}

TEST(UserProgram, PollWaitSetsHowLongAPollWaits) {
    const fs::path out = scratch_dir("userprog-poll");
    const ProgramResult run =
        run_program("userprog", "--headless --quiet --out " + quoted(out) + " --poll-wait 0.25");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(file_bytes(out / "console.txt").find("under 50 frames, key 0D"), std::string::npos);
    const Shots shots = shots_in(out);
    ASSERT_EQ(shots.times.size(), 8u);
    EXPECT_GE(shots.times[5] - shots.times[4], 0.25);
    EXPECT_LT(shots.times[5] - shots.times[4], 0.28);
}

}  // namespace
