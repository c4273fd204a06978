// cgademo in a window: on an X server of the test's own (Xvfb), with real key
// presses (XTest) and a real close of the window; and the launcher's choice
// of headless where there is no display.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/program_run.h"

#if TALVANE_X11_TESTS
#include "support/busy_load.h"
#include "support/png_pixels.h"
#include "support/x_server.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Sanitizer builds check for leaks as the process ends, which takes a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr double leak_check_seconds = 1.0;
#else
constexpr double leak_check_seconds = 0.0;
#endif

// An empty directory of the test's own, removed when the test process ends.
fs::path fresh_dir(const std::string& name) {
    const fs::path dir = scratch_dir("window-" + name);
    fs::create_directories(dir);
    return dir;
}

std::string enters(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += i ? ",enter" : "enter";
    return keys;
}

std::vector<std::string> run_of(const std::string& program, std::initializer_list<std::string> options) {
    std::vector<std::string> arguments{program_path(program)};
    arguments.insert(arguments.end(), options);
    return arguments;
}

std::vector<std::string> cgademo(std::initializer_list<std::string> options) { return run_of("cgademo", options); }

// Without a display the launcher runs headless and says why; --window then fails.
TEST(WindowChoice, NoDisplayMeansHeadlessAndSaysSo) {
    const fs::path dir = fresh_dir("no-display");
    const std::vector<std::string> no_display{"DISPLAY=", "WAYLAND_DISPLAY="};
    {
        Child run(cgademo({"--out", (dir / "out").string(), "--keys", enters(40)}), no_display, dir / "run.txt");
        ASSERT_EQ(run.wait(60s), 0) << run.output();
        const std::string output = run.output();
        EXPECT_NE(output.find("cgademo: running headless ("), std::string::npos) << output;
        EXPECT_TRUE(fs::exists(dir / "out" / "001-key.png"));
    }
    {
        Child forced(cgademo({"--window", "--out", (dir / "out2").string()}), no_display, dir / "forced.txt");
        EXPECT_EQ(forced.wait(20s), 2) << forced.output();
        EXPECT_NE(forced.output().find("--window: "), std::string::npos) << forced.output();
    }
    {
        Child both(cgademo({"--window", "--headless"}), no_display, dir / "both.txt");
        EXPECT_EQ(both.wait(20s), 2) << both.output();
    }
}

#if TALVANE_X11_TESTS

// cgademo and the other programs in a window on the suite's own X server.
class WindowRun : public XServerTest {
protected:
    static void SetUpTestSuite() {
        if (TALVANE_WINDOW_BUILT) XServerTest::SetUpTestSuite();
    }

    void SetUp() override {
        if (!TALVANE_WINDOW_BUILT) GTEST_SKIP() << "this build has no SDL2: programs run headless only";
        XServerTest::SetUp();
    }

    // Sound through SDL's dummy driver; drawing with SDL's own renderer, as
    // Xvfb has no graphics card to give OpenGL (and Mesa's software OpenGL
    // keeps allocations to the end, which sanitizer builds report).
    std::vector<std::string> environment() const {
        return {"DISPLAY=" + display_name_, "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                "SDL_FRAMEBUFFER_ACCELERATION=0"};
    }

    // The program's window once it is on the screen.
    Window wait_for_window(Child& child, const std::string& program = "cgademo", std::chrono::milliseconds limit = 20s) {
        return find_window(child, program, limit);
    }

    // Presses F12 until a screenshot shows the same picture as `expected`
    // (the program may still be drawing the page at the first press).
    bool screenshot_matches(const fs::path& dir, int& number, const fs::path& expected) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, "screenshot-%03d.png", ++number);
            press(XK_F12);
            const Clock::time_point deadline = Clock::now() + 5s;
            while (!fs::exists(dir / name) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
            std::this_thread::sleep_for(50ms);  // written completely
            if (same_picture(dir / name, expected)) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    // Places of a full screen (the picture scaled to its width, bars above
    // and below) that differ from `frame`, sampled where the smooth scaling
    // leaves a colour as it is (its neighbours have it too); -1 when the
    // screen cannot be read.
    int full_screen_mismatches(const std::vector<std::uint32_t>& frame, int frame_width, int frame_height) {
        const int screen_width = DisplayWidth(display_, DefaultScreen(display_));
        const int screen_height = DisplayHeight(display_, DefaultScreen(display_));
        const int shown_height = screen_width * 3 / 4, top = (screen_height - shown_height) / 2;
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(screen_width),
                                  static_cast<unsigned>(screen_height), AllPlanes, ZPixmap);
        if (!image) return -1;
        int wrong = 0;
        auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * frame_width + x]; };
        for (int y = 1; y + 1 < frame_height; y += 5) {
            for (int x = 1; x + 1 < frame_width; x += 7) {
                bool even = true;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) even = even && at(x + dx, y + dy) == at(x, y);
                }
                if (!even) continue;
                const int sx = static_cast<int>((x + 0.5) * screen_width / frame_width);
                const int sy = top + static_cast<int>((y + 0.5) * shown_height / frame_height);
                if ((XGetPixel(image, sx, sy) & 0xFFFFFF) != at(x, y)) ++wrong;
            }
        }
        for (int x = 0; x < screen_width; x += 16) {
            if ((XGetPixel(image, x, top / 2) & 0xFFFFFF) != 0) ++wrong;
            if ((XGetPixel(image, x, screen_height - 1 - top / 2) & 0xFFFFFF) != 0) ++wrong;
        }
        XDestroyImage(image);
        return wrong;
    }

    // Waits up to 5 s for the full screen to show `frame`; the mismatches left.
    int full_screen_shows(const std::vector<std::uint32_t>& frame, int frame_width, int frame_height) {
        int wrong = -1;
        const Clock::time_point deadline = Clock::now() + 5s;
        while ((wrong = full_screen_mismatches(frame, frame_width, frame_height)) != 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        return wrong;
    }
};

TEST_F(WindowRun, FastRunWithScriptedKeysReachesTheEnd) {
    const fs::path dir = fresh_dir("fast");
    Child run(cgademo({"--window", "--fast", "--exit-at-end", "--keys", enters(40), "--out", (dir / "out").string()}),
              environment(), dir / "run.txt");
    ASSERT_EQ(run.wait(120s), 0) << run.output();
    const std::string output = run.output();
    EXPECT_NE(output.find("cgademo: showing the PC in a window"), std::string::npos) << output;
    EXPECT_NE(output.find("cgademo: ended after"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(dir / "out" / "index.html"));
    EXPECT_GT(fs::file_size(dir / "out" / "sound.wav"), 44u);
}

// F12 saves exactly the frame the headless capture saves, at any window
// size; real key presses turn the pages.
TEST_F(WindowRun, ScreenshotOfAPageEqualsTheHeadlessSnapshot) {
    const fs::path dir = fresh_dir("screenshot");
    {
        Child headless(cgademo({"--headless", "--quiet", "--out", (dir / "headless").string()}), {},
                       dir / "headless.txt");
        ASSERT_EQ(headless.wait(60s), 0) << headless.output();
    }
    Child run(cgademo({"--window", "--fast", "--out", (dir / "window").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    XResizeWindow(display_, window, 900, 600);  // not the monitor's shape, nor a multiple of the frame
    XSync(display_, False);

    int number = 0;
    EXPECT_TRUE(screenshot_matches(dir / "window", number, dir / "headless" / "001-key.png")) << run.output();
    press(XK_Return);
    EXPECT_TRUE(screenshot_matches(dir / "window", number, dir / "headless" / "002-key.png")) << run.output();
    press(XK_space);
    EXPECT_TRUE(screenshot_matches(dir / "window", number, dir / "headless" / "003-key.png")) << run.output();

    close_window(window);
    EXPECT_EQ(run.wait(10s), 0) << run.output();
}

// Closed in the middle of the title tune (the clock paced to the wall
// clock, the sound playing), the program ends at once with status 0.
TEST_F(WindowRun, ClosingTheWindowEndsTheRunAtOnce) {
    const fs::path dir = fresh_dir("close");
    const Clock::time_point start = Clock::now();
    Child run(cgademo({"--window", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    std::this_thread::sleep_for(1s);
    const Clock::time_point closed = Clock::now();
    close_window(window);
    const std::optional<int> status = run.wait(10s);
    const double to_exit = std::chrono::duration<double>(Clock::now() - closed).count();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_EQ(status, 0) << run.output();
    EXPECT_LT(to_exit, 1.0 + leak_check_seconds) << "seconds from closing the window to the end of the process";

    const std::string output = run.output();
    EXPECT_NE(output.find("ms behind the picture"), std::string::npos) << "sound through the dummy driver: " << output;
    const std::size_t at = output.find("cgademo: window closed after ");
    ASSERT_NE(at, std::string::npos) << output;
    // Paced: about as much virtual time went by as wall time (the note
    // sounding when the window closed counts whole; run as fast as it can,
    // the program would be tens of seconds on).
    const double virtual_seconds = std::stod(output.substr(at + std::string("cgademo: window closed after ").size()));
    EXPECT_GT(virtual_seconds, 0.5) << output;
    EXPECT_LT(virtual_seconds, wall * 1.1 + 1.0) << output;
}

// Ctrl+C in the terminal stops the program even while the window holds it
// waiting for a key, and the capture is finished.
TEST_F(WindowRun, InterruptStopsTheProgramWaitingForAKey) {
    const fs::path dir = fresh_dir("interrupt");
    Child run(cgademo({"--window", "--fast", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
    ASSERT_NE(wait_for_window(run), 0u) << run.output();
    std::this_thread::sleep_for(300ms);  // at the title page's wait
    run.signal(SIGINT);
    EXPECT_EQ(run.wait(5s), 130) << run.output();
    EXPECT_NE(run.output().find("stopped by SIGINT"), std::string::npos) << run.output();
    EXPECT_NE(file_bytes(dir / "out" / "index.html").find("stopped by SIGINT"), std::string::npos);
}

// A program that ends without waiting (sysinfo) keeps its window, showing
// its last screen, until a key; screenshots taken then are in the index.
TEST_F(WindowRun, AnEndedProgramKeepsItsLastScreenUntilAKey) {
    const fs::path dir = fresh_dir("finished");
    {
        Child headless(run_of("sysinfo", {"--headless", "--quiet", "--out", (dir / "headless").string()}), {},
                       dir / "headless.txt");
        ASSERT_EQ(headless.wait(30s), 0) << headless.output();
    }
    Child run(run_of("sysinfo", {"--window", "--fast", "--out", (dir / "window").string()}), environment(),
              dir / "run.txt");
    const Window window = wait_for_window(run, "sysinfo");
    ASSERT_NE(window, 0u) << run.output();
    ASSERT_TRUE(title_says(window, "finished \u2014 press any key or close the window")) << title_of(window);
    int number = 0;
    EXPECT_TRUE(screenshot_matches(dir / "window", number, dir / "headless" / "001-exit.png")) << run.output();
    EXPECT_FALSE(run.wait(300ms)) << "the window closed by itself: " << run.output();
    press(XK_space);
    EXPECT_EQ(run.wait(5s), 0) << run.output();
    EXPECT_NE(file_bytes(dir / "window" / "index.html").find("screenshot-001.png"), std::string::npos);
}

// Ctrl+M silences what the sound device plays next, also the sound already
// queued: the device's output (SDL's file-writing driver, which plays at the
// device's pace) is silent from 50 ms after the key on. A host too busy to
// deliver the key in time gets two more tries (before, the queued sound went
// on for a quarter of a second every time).
TEST_F(WindowRun, MutingSilencesTheOutputWithin50Milliseconds) {
    const fs::path dir = fresh_dir("mute");
    const fs::path played = dir / "device.raw";
    std::vector<std::string> env = environment();
    env[2] = "SDL_AUDIODRIVER=disk";
    env.push_back("SDL_DISKAUDIOFILE=" + played.string());
    Child run(cgademo({"--window", "--exit-at-end", "--out", (dir / "out").string()}), env, dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    constexpr std::size_t bytes_per_ms = 48 * 2;  // 48 kHz, 16-bit mono
    // A tune is playing: sound in the last 50 ms written.
    auto sounding = [&] {
        const std::string bytes = file_bytes(played);
        if (bytes.size() < 50 * bytes_per_ms) return false;
        for (std::size_t i = bytes.size() - 50 * bytes_per_ms; i < bytes.size(); ++i) {
            if (bytes[i] != 0) return true;
        }
        return false;
    };
    std::string delays;
    bool in_time = false;
    for (int attempt = 0; attempt < 3 && !in_time; ++attempt) {
        const Clock::time_point deadline = Clock::now() + 10s;
        while (!sounding() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(sounding()) << run.output();
        const std::size_t at_key = fs::file_size(played);
        press(XK_m, XK_Control_L);
        EXPECT_TRUE(title_says(window, "(muted)", 2s)) << title_of(window);
        std::this_thread::sleep_for(300ms);
        const std::string bytes = file_bytes(played);
        ASSERT_GT(bytes.size(), at_key + 150 * bytes_per_ms) << "the device went on playing";
        std::size_t last_sound = at_key;
        for (std::size_t i = at_key; i < bytes.size(); ++i) {
            if (bytes[i] != 0) last_sound = i;
        }
        delays += " " + std::to_string((last_sound - at_key) / bytes_per_ms) + " ms";
        in_time = last_sound <= at_key + 50 * bytes_per_ms;
        press(XK_m, XK_Control_L);  // sound on again
        EXPECT_TRUE(title_says(window, "sound off", 2s)) << title_of(window);
    }
    EXPECT_TRUE(in_time) << "sound after Ctrl+M:" << delays;
    close_window(window);
    EXPECT_EQ(run.wait(10s), 0) << run.output();
}

// Ctrl+C in the middle of a tune ends the process within 200 ms: the notes
// still queued are not played out.
TEST_F(WindowRun, InterruptDuringATuneEndsWithin200Milliseconds) {
    const fs::path dir = fresh_dir("interrupt-tune");
    Child run(cgademo({"--window", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
    ASSERT_NE(wait_for_window(run), 0u) << run.output();
    std::this_thread::sleep_for(1s);  // in the title tune
    const Clock::time_point signalled = Clock::now();
    run.signal(SIGINT);
    const std::optional<int> status = run.wait(5s);
    const double to_exit = std::chrono::duration<double>(Clock::now() - signalled).count();
    EXPECT_EQ(status, 130) << run.output();
    EXPECT_LT(to_exit, 0.2 + leak_check_seconds) << "seconds from SIGINT to the end of the process";
    EXPECT_NE(file_bytes(dir / "out" / "index.html").find("stopped by SIGINT"), std::string::npos);
}

// F11 where no window manager runs: the window covers the screen and shows
// the whole picture, in 4:3 between black bars, not a cropped enlargement.
TEST_F(WindowRun, FullScreenWithoutAWindowManagerShowsTheWholePicture) {
    const fs::path dir = fresh_dir("fullscreen");
    {
        Child headless(cgademo({"--headless", "--quiet", "--out", (dir / "headless").string()}), {},
                       dir / "headless.txt");
        ASSERT_EQ(headless.wait(60s), 0) << headless.output();
    }
    int frame_width = 0, frame_height = 0;
    const auto frame = read_png(dir / "headless" / "001-key.png", frame_width, frame_height);
    ASSERT_TRUE(frame);
    Child run(cgademo({"--window", "--fast", "--out", (dir / "window").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    int number = 0;
    ASSERT_TRUE(screenshot_matches(dir / "window", number, dir / "headless" / "001-key.png")) << run.output();
    press(XK_F11);

    EXPECT_EQ(full_screen_shows(*frame, frame_width, frame_height), 0)
        << "sampled places where the full screen differs from the frame scaled to its width";
    close_window(window);
    EXPECT_EQ(run.wait(10s), 0) << run.output();
}

// On another monitor the window shows what the headless capture pictures
// on it.
TEST_F(WindowRun, OnTheCompositeMonitorTheWindowShowsTheCompositePicture) {
    const fs::path dir = fresh_dir("composite");
    {
        Child headless(cgademo({"--headless", "--quiet", "--monitor", "composite", "--out", (dir / "headless").string()}),
                       {}, dir / "headless.txt");
        ASSERT_EQ(headless.wait(60s), 0) << headless.output();
    }
    int frame_width = 0, frame_height = 0;
    const auto frame = read_png(dir / "headless" / "001-key.composite.png", frame_width, frame_height);
    ASSERT_TRUE(frame);
    Child run(cgademo({"--window", "--fast", "--monitor", "composite", "--out", (dir / "window").string()}),
              environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    int number = 0;
    // The exact screenshot first: the page is drawn to its wait.
    ASSERT_TRUE(screenshot_matches(dir / "window", number, dir / "headless" / "001-key.png")) << run.output();
    char shown[48];  // F12 also saved the monitor's picture beside it
    std::snprintf(shown, sizeof shown, "screenshot-%03d.composite.png", number);
    EXPECT_TRUE(same_picture(dir / "window" / shown, dir / "headless" / "001-key.composite.png")) << shown;
    press(XK_F11);
    EXPECT_EQ(full_screen_shows(*frame, frame_width, frame_height), 0)
        << "sampled places where the window differs from the composite picture";
    close_window(window);
    EXPECT_EQ(run.wait(10s), 0) << run.output();
}

// The X server goes away mid-run, in the title tune and at a wait for a
// key, on a loaded host: each time the run stops within a second, says so in
// one line, and its capture is complete (before, the window's thread slept
// holding the lock the program's thread needed, for seconds on end).
TEST_F(WindowRun, TheDisplayGoingAwayStillFinishesTheCapture) {
    const Load load(4);
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const fs::path dir = fresh_dir("display-gone-" + std::to_string(attempt));
        pid_t server = -1;
        const std::string display = start_x_server(server);
        ASSERT_FALSE(display.empty());
        std::vector<std::string> env = environment();
        env[0] = "DISPLAY=" + display;
        const bool at_key = attempt % 2 == 1;
        Child run(at_key ? cgademo({"--window", "--fast", "--out", (dir / "out").string()})
                         : cgademo({"--window", "--out", (dir / "out").string()}),
                  env, dir / "run.txt");
        const Clock::time_point deadline = Clock::now() + 20s;
        while (run.output().find("showing the PC in a window") == std::string::npos && Clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        std::this_thread::sleep_for(700ms);  // in the title tune, or at its first wait
        const Clock::time_point killed = Clock::now();
        stop_x_server(server);
        const std::optional<int> status = run.wait(10s);
        const double to_exit = std::chrono::duration<double>(Clock::now() - killed).count();
        EXPECT_EQ(status, 1) << run.output();
        EXPECT_LT(to_exit, 1.0 + leak_check_seconds) << "seconds from the display's end to the end of the process";
        const std::string output = run.output();
        EXPECT_NE(output.find("cgademo: the display went away"), std::string::npos) << output;
        EXPECT_EQ(output.find("X connection"), std::string::npos) << output;
        EXPECT_NE(file_bytes(dir / "out" / "index.html").find("the display went away"), std::string::npos);
        EXPECT_GT(fs::file_size(dir / "out" / "sound.wav"), 44u);
        EXPECT_TRUE(fs::exists(dir / "out" / "console.txt"));
    }
}

// Another program destroys the window (as `xdotool windowclose` does), in
// the title tune or at a wait for a key, on a loaded host: each time the
// run ends as after a close, status 0 and its capture finished, and no
// message of Xlib's (before, Xlib's own handler ended the process with
// status 1 and no index, up to half a minute later).
TEST_F(WindowRun, AWindowDestroyedByAnotherProgramEndsTheRunAsACloseDoes) {
    const Load load(4);
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const fs::path dir = fresh_dir("destroyed-" + std::to_string(attempt));
        const bool at_key = attempt % 2 == 1;
        Child run(at_key ? cgademo({"--window", "--fast", "--out", (dir / "out").string()})
                         : cgademo({"--window", "--out", (dir / "out").string()}),
                  environment(), dir / "run.txt");
        const Window window = wait_for_window(run);
        ASSERT_NE(window, 0u) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 150 * attempt));
        XDestroyWindow(display_, window);
        XSync(display_, False);
        EXPECT_EQ(run.wait(10s), 0) << run.output();
        const std::string output = run.output();
        EXPECT_NE(output.find("cgademo: another program destroyed the window"), std::string::npos) << output;
        EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
        EXPECT_NE(file_bytes(dir / "out" / "index.html").find("another program destroyed the window"),
                  std::string::npos);
    }
}

// Closed again and again at different moments on a loaded host, the run
// always ends with status 0: a late answer of the X server about the window
// being taken down is no error of the run's (it once ended one with status 1).
TEST_F(WindowRun, ClosingAtAnyMomentUnderLoadEndsCleanly) {
    const Load load(4);
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const fs::path dir = fresh_dir("close-" + std::to_string(attempt));
        Child run(cgademo({"--window", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
        const Window window = wait_for_window(run);
        ASSERT_NE(window, 0u) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(40 * attempt));
        close_window(window);
        EXPECT_EQ(run.wait(10s), 0) << run.output();
        EXPECT_EQ(run.output().find("X Error"), std::string::npos) << run.output();
        EXPECT_TRUE(fs::exists(dir / "out" / "index.html"));
    }
}

// Where no sound device answers (SDL's real drivers, no card), the terminal
// shows the program's own lines only: one of them says the sound is off and
// why, nothing from the sound or display libraries.
TEST_F(WindowRun, OnlyTheProgramsOwnLinesOnStderr) {
    const fs::path dir = fresh_dir("stderr");
    std::vector<std::string> env = environment();
    env[2] = "SDL_AUDIODRIVER=";
    env.push_back("XDG_RUNTIME_DIR=");
    Child run(run_of("sysinfo", {"--window", "--exit-at-end", "--out", (dir / "out").string()}), env,
              dir / "stdout.txt", dir / "stderr.txt");
    ASSERT_EQ(run.wait(30s), 0) << file_bytes(dir / "stderr.txt");
    std::string errors = file_bytes(dir / "stderr.txt");
    // What a sanitizer build's leak checker says of the suppressions it used.
    errors = errors.substr(0, errors.find("-----------------------------------------------------\nSuppressions used:"));
    EXPECT_NE(errors.find("sysinfo: showing the PC in a window"), std::string::npos) << errors;
    std::istringstream lines(errors);
    int sound_lines = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("sysinfo: ", 0), 0u) << line;
        if (line.find("sound is off") != std::string::npos) ++sound_lines;
    }
    EXPECT_LE(sound_lines, 1);
}

#else

TEST(WindowRun, NeedsX11) { GTEST_SKIP() << "built without the X11 and XTest headers the window tests use"; }

#endif

}  // namespace
