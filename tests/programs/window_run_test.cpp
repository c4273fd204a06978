// cgademo in a window: on an X server of the test's own (Xvfb), with real key
// presses (XTest) and a real close of the window; and the launcher's choice
// of headless where there is no display.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/program_run.h"

#if TALVANE_X11_TESTS
#include "frontends/window/window_layout.h"
#include "support/busy_load.h"
#include "support/png_pixels.h"
#include "support/x_server.h"
#include "tables/rom_font.h"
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
        shown_on_ = display_name_;
        make_config_dir();
    }

    // A configuration folder of the test's own: the window remembers its size there.
    void make_config_dir() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) c = c == '/' ? '-' : c;
        config_dir_ = fresh_dir("config-" + name);
    }

    // Sound through SDL's dummy driver; drawing with SDL's own renderer, as
    // Xvfb has no graphics card to give OpenGL (and Mesa's software OpenGL
    // keeps allocations to the end, which sanitizer builds report).
    std::vector<std::string> environment() const {
        return {"DISPLAY=" + shown_on_, "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                "SDL_FRAMEBUFFER_ACCELERATION=0", "XDG_CONFIG_HOME=" + config_dir_.string()};
    }

    // The status line under the picture, read from the window's pixels: each
    // character cell matched against the ROM font (trailing spaces dropped).
    std::string status_of(Window window) {
        const auto [width, height] = size_of(window);
        if (width <= 0 || height <= 0) return {};
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (!image) return {};
        const pc::WindowLayout layout = pc::window_layout(width, height);
        std::string line;
        for (int column = 0; column < layout.columns; ++column) {
            std::uint8_t cell[8] = {};
            for (int row = 0; row < 8; ++row) {
                for (int dot = 0; dot < 8; ++dot) {
                    const int x = layout.text_x + (column * 8 + dot) * layout.text_scale + layout.text_scale / 2;
                    const int y = layout.text_y + row * layout.text_scale + layout.text_scale / 2;
                    if (x >= width || y >= height) continue;
                    if (((XGetPixel(image, x, y) >> 8) & 0xFF) > 0x80) {
                        cell[row] = static_cast<std::uint8_t>(cell[row] | 0x80 >> dot);
                    }
                }
            }
            char found = '?';
            for (int code = 32; code < 127 && found == '?'; ++code) {
                if (std::equal(cell, cell + 8, pc::rom_font_8x8[code])) found = static_cast<char>(code);
            }
            line += found;
        }
        XDestroyImage(image);
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }

    // Waits until the status line contains `text`.
    bool status_says(Window window, const std::string& text, std::chrono::milliseconds limit = 10s) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (status_of(window).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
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

    // Places of a full screen (the picture scaled to its width, the status
    // line under it, black bars above and below) that differ from `frame`, sampled where the smooth scaling
    // leaves a colour as it is (its neighbours have it too); -1 when the
    // screen cannot be read.
    int full_screen_mismatches(const std::vector<std::uint32_t>& frame, int frame_width, int frame_height) {
        const int screen_width = DisplayWidth(display_, DefaultScreen(display_));
        const int screen_height = DisplayHeight(display_, DefaultScreen(display_));
        const pc::WindowLayout layout = pc::window_layout(screen_width, screen_height);
        if (layout.picture.w != screen_width) return -1;
        const int shown_height = layout.picture.h, top = layout.picture.y;
        const int below = layout.status.y + layout.status.h;  // the black bar under the status line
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
            if ((XGetPixel(image, x, (below + screen_height) / 2) & 0xFFFFFF) != 0) ++wrong;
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

    std::string shown_on_;  // the X server this test's windows show on
    fs::path config_dir_;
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

// Shift+F12 silences what the sound device plays next, also the sound already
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
        press(XK_F12, XK_Shift_L);
        EXPECT_TRUE(status_says(window, "sound off", 2s)) << status_of(window);
        std::this_thread::sleep_for(300ms);
        const std::string bytes = file_bytes(played);
        ASSERT_GT(bytes.size(), at_key + 150 * bytes_per_ms) << "the device went on playing";
        std::size_t last_sound = at_key;
        for (std::size_t i = at_key; i < bytes.size(); ++i) {
            if (bytes[i] != 0) last_sound = i;
        }
        delays += " " + std::to_string((last_sound - at_key) / bytes_per_ms) + " ms";
        in_time = last_sound <= at_key + 50 * bytes_per_ms;
        press(XK_F12, XK_Shift_L);  // sound on again
        EXPECT_TRUE(status_says(window, "volume 100%", 2s)) << status_of(window);
    }
    EXPECT_TRUE(in_time) << "sound after Shift+F12:" << delays;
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
    EXPECT_TRUE(status_says(window, "F11 full screen")) << "the status line under the picture: " << status_of(window);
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
    const Clock::time_point written = Clock::now() + 5s;  // renamed into place once whole, after the exact one
    while (!fs::exists(dir / "window" / shown) && Clock::now() < written) std::this_thread::sleep_for(10ms);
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

// On a host without a graphics card the window draws with SDL's own
// renderer: Mesa's software OpenGL (tens of megabytes, a thread a core) is
// never loaded, unless SDL_RENDER_DRIVER asks for OpenGL.
TEST_F(WindowRun, WithoutAGraphicsCardNoOpenGLIsLoaded) {
    std::error_code error;
    for (fs::directory_iterator node("/dev/dri", error), end; !error && node != end; node.increment(error)) {
        if (node->path().filename().string().rfind("renderD", 0) == 0) GTEST_SKIP() << "this host has a graphics card";
    }
    const fs::path dir = fresh_dir("no-card");
    std::vector<std::string> env = environment();
    std::erase_if(env, [](const std::string& entry) { return entry.rfind("SDL_RENDER_DRIVER=", 0) == 0 ||
                                                              entry.rfind("SDL_FRAMEBUFFER_ACCELERATION=", 0) == 0; });
    env.insert(env.end(), {"SDL_RENDER_DRIVER=", "SDL_FRAMEBUFFER_ACCELERATION=", "LD_DEBUG=files"});
    Child run(run_of("sysinfo", {"--window", "--exit-at-end", "--out", (dir / "out").string()}), env, dir / "run.txt");
    ASSERT_EQ(run.wait(30s), 0) << run.output();
    const std::string log = run.output();
    ASSERT_NE(log.find("file=libSDL2"), std::string::npos) << "the loader logged nothing of SDL";
    for (const char* library : {"file=libGL", "file=libEGL", "file=libLLVM", "swrast_dri"}) {
        EXPECT_EQ(log.find(library), std::string::npos) << library;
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

// The window as a desktop user meets it, on a bare X server and on one with
// a window manager (openbox), each an X server of its own.
// An X server, perhaps with a window manager on it.
struct Desktop {
    pid_t server = -1, manager = -1;
    std::string display;
    bool tried = false;
};

class WindowDesktop : public WindowRun, public ::testing::WithParamInterface<bool> {
protected:

    static void SetUpTestSuite() { XSetErrorHandler(ignore_x_errors); }
    static void TearDownTestSuite() {
        for (Desktop& desktop : desktops_) {
            stop_process(desktop.manager);
            stop_x_server(desktop.server);
            desktop = Desktop{};
        }
    }

    void SetUp() override {
        if (!TALVANE_WINDOW_BUILT) GTEST_SKIP() << "this build has no SDL2: programs run headless only";
        Desktop& desktop = desktops_[GetParam() ? 1 : 0];
        if (!desktop.tried) {
            desktop.tried = true;
            desktop.display = start_x_server(desktop.server);
            if (GetParam() && !desktop.display.empty() && !start_window_manager(desktop)) desktop.display.clear();
        }
        if (desktop.display.empty()) {
            GTEST_SKIP() << (GetParam() ? "no window manager (openbox) to run" : "no Xvfb to run an X server on");
        }
        shown_on_ = desktop.display;
        display_ = XOpenDisplay(shown_on_.c_str());
        ASSERT_NE(display_, nullptr) << shown_on_;
        make_config_dir();
    }

    bool with_manager() const { return GetParam(); }

    // Starts openbox on the desktop's X server and waits until it manages it.
    static bool start_window_manager(Desktop& desktop) {
        desktop.manager = fork();
        if (desktop.manager == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            setenv("DISPLAY", desktop.display.c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        Display* display = XOpenDisplay(desktop.display.c_str());
        if (!display) return false;
        bool managed = false;
        const Clock::time_point deadline = Clock::now() + 10s;
        while (!managed && Clock::now() < deadline) {
            if (waitpid(desktop.manager, nullptr, WNOHANG) == desktop.manager) {
                desktop.manager = -1;
                break;
            }
            const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
            Atom type = None;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* value = nullptr;
            managed = check != None &&
                      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &items, &left, &value) == Success &&
                      items == 1;
            if (value) XFree(value);
            if (!managed) std::this_thread::sleep_for(50ms);
        }
        XCloseDisplay(display);
        // It names its check window early in its start; a moment more to take
        // the windows over before the first program's opens.
        if (managed) std::this_thread::sleep_for(300ms);
        return managed;
    }

    static inline Desktop desktops_[2];
};

INSTANTIATE_TEST_SUITE_P(Desktops, WindowDesktop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithWindowManager" : "Bare";
                         });

// Every key of the PC's keyboard is the program's: Ctrl+M (no longer the
// window's), Alt with keypad digits, Ctrl+Break by Pause and by Scroll Lock.
TEST_P(WindowDesktop, EveryPcKeyReachesTheProgram) {
    const fs::path dir = fresh_dir("keys");
    Child run(run_of("key_echo_program", {"--window", "--exit-at-end", "--out", (dir / "out").string()}),
              environment(), dir / "run.txt");
    const Window window = wait_for_window(run, "key_echo_program");
    ASSERT_NE(window, 0u) << run.output();
    ASSERT_TRUE(status_says(window, "F11 full screen")) << status_of(window);
    press(XK_m, XK_Control_L);
    // Alt held down while 6 and 5 are typed on the keypad, then let go.
    const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
    XTestFakeKeyEvent(display_, alt, True, CurrentTime);
    for (const KeySym digit : {XK_KP_6, XK_KP_5}) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, digit), True, CurrentTime);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, digit), False, CurrentTime);
    }
    XTestFakeKeyEvent(display_, alt, False, CurrentTime);
    XSync(display_, False);
    press(XK_Pause, XK_Control_L);
    press(XK_Scroll_Lock, XK_Control_L);
    press(XK_F11, XK_Shift_L);  // the window's pause: nothing for the program
    ASSERT_TRUE(status_says(window, "paused")) << status_of(window);
    press(XK_F11, XK_Shift_L);  // and on again
    press(XK_Escape);
    ASSERT_EQ(run.wait(20s), 0) << run.output();
    const std::string output = run.output();
    EXPECT_NE(output.find("ready\n320D\n0041\n0000\n0000\n011B\n"), std::string::npos) << output;
}

// The status line under the picture says what happens, read back from the
// window's pixels: the window's keys, a pause, the sound off, the volume,
// a screenshot saved.
TEST_P(WindowDesktop, TheStatusLineSaysWhatHappens) {
    const fs::path dir = fresh_dir("status");
    Child run(cgademo({"--window", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    EXPECT_TRUE(status_says(window, "F11 full screen  F12 screenshot  Shift+F11 pause")) << status_of(window);
    EXPECT_TRUE(status_says(window, "PC pace  volume 100%")) << status_of(window);
    press(XK_F11, XK_Shift_L);
    EXPECT_TRUE(status_says(window, "paused - Shift+F11 goes on")) << status_of(window);
    press(XK_F11, XK_Shift_L);
    press(XK_F12, XK_Shift_L);
    EXPECT_TRUE(status_says(window, "PC pace  sound off")) << status_of(window);
    EXPECT_EQ(status_of(window).find("paused"), std::string::npos) << status_of(window);
    press(XK_F12, XK_Shift_L);
    press(XK_F12, XK_Control_L);
    press(XK_F12, XK_Control_L);
    EXPECT_TRUE(status_says(window, "volume 80%")) << status_of(window);
    press(XK_F12, XK_Control_L, XK_Shift_L);
    EXPECT_TRUE(status_says(window, "volume 90%")) << status_of(window);
    press(XK_F12);
    EXPECT_TRUE(status_says(window, "screenshot saved as ")) << status_of(window);
    EXPECT_TRUE(status_says(window, "screenshot-001.png")) << status_of(window);
    close_window(window);
    EXPECT_EQ(run.wait(10s), 0) << run.output();
}

// When a printing program ends, the status line says where its pages went.
TEST_P(WindowDesktop, APrintingProgramSaysWhereItsPagesWent) {
    const fs::path dir = fresh_dir("printed");
    Child run(run_of("prntest", {"--window", "--fast", "--out", (dir / "out").string()}), environment(),
              dir / "run.txt");
    const Window window = wait_for_window(run, "prntest");
    ASSERT_NE(window, 0u) << run.output();
    EXPECT_TRUE(status_says(window, "finished - 1 page")) << status_of(window) << " / " << title_of(window);
    const std::string status = status_of(window);
    // The folder, its start given up where the line would not hold it all.
    const std::string folder = (dir / "out").string();
    const std::size_t in = status.find(" in ");
    ASSERT_NE(in, std::string::npos) << status;
    const std::size_t end = status.find(" - press any key or close", in);
    ASSERT_NE(end, std::string::npos) << status;
    std::string shown = status.substr(in + 4, end - in - 4);
    if (shown.rfind("...", 0) == 0) shown = shown.substr(3);
    EXPECT_TRUE(folder.size() >= shown.size() && folder.compare(folder.size() - shown.size(), shown.size(), shown) == 0)
        << status;
    if (fs::exists(dir / "out" / "printout.pdf")) {
        EXPECT_NE(status.find("and printout.pdf"), std::string::npos) << status;
    }
    press(XK_space);
    EXPECT_EQ(run.wait(10s), 0) << run.output() << " / " << title_of(window);
}

// A window run closed at a page keeps the screen it showed, as the
// headless capture keeps the screen at a program's end.
TEST_P(WindowDesktop, AClosedRunKeepsTheScreenItShowed) {
    const fs::path dir = fresh_dir("kept");
    {
        Child headless(cgademo({"--headless", "--quiet", "--out", (dir / "headless").string()}), {},
                       dir / "headless.txt");
        ASSERT_EQ(headless.wait(60s), 0) << headless.output();
    }
    Child run(cgademo({"--window", "--fast", "--out", (dir / "window").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    int number = 0;
    ASSERT_TRUE(screenshot_matches(dir / "window", number, dir / "headless" / "001-key.png")) << run.output();
    close_window(window);
    ASSERT_EQ(run.wait(10s), 0) << run.output();
    EXPECT_TRUE(same_picture(dir / "window" / "001-exit.png", dir / "headless" / "001-key.png"));
    EXPECT_NE(file_bytes(dir / "window" / "index.html").find("<p>1 screen;"), std::string::npos);
}

// Pause stops the virtual clock and the sound: the device plays silence
// from a moment after the key until the pause ends, and the run's virtual
// time leaves the pause out.
TEST_P(WindowDesktop, PauseStopsTheClockAndTheSound) {
    const fs::path dir = fresh_dir("pause");
    const fs::path played = dir / "device.raw";
    std::vector<std::string> env = environment();
    env[2] = "SDL_AUDIODRIVER=disk";
    env.push_back("SDL_DISKAUDIOFILE=" + played.string());
    const Clock::time_point start = Clock::now();
    Child run(cgademo({"--window", "--out", (dir / "out").string()}), env, dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    std::this_thread::sleep_for(700ms);  // in the title tune
    press(XK_F11, XK_Shift_L);
    ASSERT_TRUE(status_says(window, "paused", 2s)) << status_of(window);
    std::this_thread::sleep_for(150ms);
    const std::size_t from = fs::file_size(played);
    const Clock::time_point paused = Clock::now();
    std::this_thread::sleep_for(1500ms);
    const std::string bytes = file_bytes(played);
    ASSERT_GT(bytes.size(), from + 48 * 2 * 1000) << "the device went on playing silence";
    EXPECT_EQ(bytes.find_first_not_of('\0', from), std::string::npos) << "sound while paused";
    press(XK_F11, XK_Shift_L);
    const double pause = std::chrono::duration<double>(Clock::now() - paused).count();
    EXPECT_TRUE(status_says(window, "F11 full screen", 2s)) << status_of(window);
    std::this_thread::sleep_for(300ms);
    close_window(window);
    ASSERT_EQ(run.wait(10s), 0) << run.output();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string output = run.output();
    const std::size_t at = output.find("cgademo: window closed after ");
    ASSERT_NE(at, std::string::npos) << output;
    const double virtual_seconds = std::stod(output.substr(at + std::string("cgademo: window closed after ").size()));
    EXPECT_LT(virtual_seconds, wall - pause + 0.3) << output;
    EXPECT_GT(virtual_seconds, 0.5) << output;
}

// Ctrl+F11 runs the PC twice as fast (the sound an octave up, paced by the
// device as ever), then as fast as the host can, then at its pace again.
TEST_P(WindowDesktop, TheSpeedKeyRunsTwiceAsFastThenFree) {
    const fs::path dir = fresh_dir("speed");
    const Clock::time_point start = Clock::now();
    Child run(cgademo({"--window", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    press(XK_F11, XK_Control_L);
    ASSERT_TRUE(status_says(window, "2x  volume", 2s)) << status_of(window);
    std::this_thread::sleep_for(2s);
    press(XK_F11, XK_Control_L);
    ASSERT_TRUE(status_says(window, "fast  volume", 2s)) << status_of(window);
    press(XK_F11, XK_Control_L);
    ASSERT_TRUE(status_says(window, "PC pace  volume", 2s)) << status_of(window);
    close_window(window);
    ASSERT_EQ(run.wait(10s), 0) << run.output();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string output = run.output();
    const std::size_t at = output.find("cgademo: window closed after ");
    ASSERT_NE(at, std::string::npos) << output;
    const double virtual_seconds = std::stod(output.substr(at + std::string("cgademo: window closed after ").size()));
    // Two seconds at twice the pace: at least three and a half seconds more
    // than the wall clock's, however quick the fast moment was.
    EXPECT_GT(virtual_seconds, wall + 1.5) << output;
}

// The window opens where it was closed last, at that size, with that
// volume: the settings file in the user's configuration folder, across two runs.
TEST_P(WindowDesktop, TheWindowIsRememberedAcrossRuns) {
    const fs::path dir = fresh_dir("remembered");
    const fs::path file = config_dir_ / "talvane" / "window.conf";
    {
        Child first(cgademo({"--window", "--out", (dir / "first").string()}), environment(), dir / "first.txt");
        const Window window = wait_for_window(first);
        ASSERT_NE(window, 0u) << first.output();
        XMoveResizeWindow(display_, window, 60, 50, 900, 700);
        XSync(display_, False);
        const Clock::time_point deadline = Clock::now() + 5s;
        while (size_of(window) != std::make_pair(900, 700) && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
        ASSERT_EQ(size_of(window), std::make_pair(900, 700));
        press(XK_F12, XK_Control_L);
        ASSERT_TRUE(status_says(window, "volume 90%")) << status_of(window);
        std::this_thread::sleep_for(200ms);
        close_window(window);
        ASSERT_EQ(first.wait(10s), 0) << first.output();
    }
    const std::string settings = file_bytes(file);
    EXPECT_NE(settings.find("width=900\nheight=700\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("volume=90\n"), std::string::npos) << settings;
    Child second(cgademo({"--window", "--out", (dir / "second").string()}), environment(), dir / "second.txt");
    const Window window = wait_for_window(second);
    ASSERT_NE(window, 0u) << second.output();
    EXPECT_TRUE(status_says(window, "volume 90%")) << status_of(window);
    EXPECT_EQ(size_of(window), std::make_pair(900, 700));
    const auto [x, y] = place_of(window);
    const int slack = with_manager() ? 64 : 0;  // a window manager's frame may move it a little
    EXPECT_LE(std::abs(x - 60), slack) << x;
    EXPECT_LE(std::abs(y - 50), slack) << y;
    close_window(window);
    EXPECT_EQ(second.wait(10s), 0) << second.output();
}

// Made smaller than half the frame's size, the window keeps its least size,
// with or without a window manager to enforce it.
TEST_P(WindowDesktop, TheWindowKeepsAMinimumSize) {
    const fs::path dir = fresh_dir("minimum");
    Child run(cgademo({"--window", "--fast", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    XResizeWindow(display_, window, 120, 90);
    XSync(display_, False);
    const int least_width = 352, least_height = pc::window_height_for(352);
    const Clock::time_point deadline = Clock::now() + 5s;
    std::this_thread::sleep_for(300ms);
    while ((size_of(window).first < least_width || size_of(window).second < least_height) && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_GE(size_of(window).first, least_width);
    EXPECT_GE(size_of(window).second, least_height);
    EXPECT_TRUE(status_says(window, "F11 full screen")) << status_of(window);
    close_window(window);
    EXPECT_EQ(run.wait(10s), 0) << run.output();
}

// The window's icon (_NET_WM_ICON) is the ROM font's double note, three
// times enlarged, cyan on black, 32 pixels square.
TEST_P(WindowDesktop, TheWindowHasAnIconOfItsOwn) {
    const fs::path dir = fresh_dir("icon");
    Child run(cgademo({"--window", "--fast", "--out", (dir / "out").string()}), environment(), dir / "run.txt");
    const Window window = wait_for_window(run);
    ASSERT_NE(window, 0u) << run.output();
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    ASSERT_EQ(XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_ICON", False), 0, 1 << 16, False,
                                 XA_CARDINAL, &type, &format, &items, &left, &value),
              Success);
    ASSERT_NE(value, nullptr) << "no icon when the window showed";
    const long* icon = reinterpret_cast<const long*>(value);  // 32-bit items come as longs
    ASSERT_GE(items, 2u + 32u * 32u);
    EXPECT_EQ(icon[0], 32);
    EXPECT_EQ(icon[1], 32);
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int gx = (x - 4) / 3, gy = (y - 4) / 3;
            const bool dot = x >= 4 && y >= 4 && gx < 8 && gy < 8 && (pc::rom_font_8x8[0x0E][gy] & (0x80 >> gx)) != 0;
            const unsigned long pixel = static_cast<unsigned long>(icon[2 + y * 32 + x]) & 0xFFFFFFFFul;
            if (pixel != (dot ? 0xFF55FFFFul : 0xFF000000ul)) ++wrong;
        }
    }
    XFree(value);
    EXPECT_EQ(wrong, 0);
    close_window(window);
    EXPECT_EQ(run.wait(10s), 0) << run.output();
}

// With nothing remembered, the window opens as large as fits the screen
// comfortably: on a 4K screen and on a small laptop's alike.
TEST_F(WindowRun, TheWindowOpensAtASizeThatFitsTheScreen) {
    struct Screen {
        const char* size;
        int width, height;
    };
    for (const Screen screen : {Screen{"3840x2160x24", 3840, 2160}, Screen{"1366x768x24", 1366, 768}}) {
        SCOPED_TRACE(screen.size);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t server = fork();
        if (server == 0) {
            close(ready[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.size, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        pid_t running = server;
        ASSERT_FALSE(number.empty());
        const fs::path dir = fresh_dir(std::string("fits-") + screen.size);
        std::vector<std::string> env = environment();
        env[0] = "DISPLAY=:" + number;
        env[5] = "XDG_CONFIG_HOME=" + (dir / "config").string();  // nothing remembered
        Display* other = XOpenDisplay((":" + number).c_str());
        ASSERT_NE(other, nullptr);
        std::swap(display_, other);
        {
            Child run(cgademo({"--window", "--fast", "--out", (dir / "out").string()}), env, dir / "run.txt");
            const Window window = wait_for_window(run);
            ASSERT_NE(window, 0u) << run.output();
            const auto [width, height] = size_of(window);
            const pc::WindowLayout layout = pc::window_layout(width, height);
            EXPECT_LE(height, screen.height * 9 / 10) << width << " x " << height;
            EXPECT_GE(height, screen.height * 3 / 4) << width << " x " << height;
            EXPECT_EQ(layout.picture.w % (704 / 4), 0) << "the frame enlarged in quarters: " << layout.picture.w;
            EXPECT_EQ(layout.picture.y, 0);
            EXPECT_EQ(layout.status.y + layout.status.h, height);
            close_window(window);
            EXPECT_EQ(run.wait(10s), 0) << run.output();
        }
        std::swap(display_, other);
        XCloseDisplay(other);
        stop_x_server(running);
    }
}

// The volume scales what the device plays, sample by sample; here the
// volume the settings file remembered from an earlier run, 50%.
TEST_F(WindowRun, TheVolumeScalesWhatTheDevicePlays) {
    const fs::path dir = fresh_dir("volume");
    const fs::path played = dir / "device.raw";
    fs::create_directories(config_dir_ / "talvane");
    std::ofstream(config_dir_ / "talvane" / "window.conf") << "volume=50\n";
    std::vector<std::string> env = environment();
    env[2] = "SDL_AUDIODRIVER=disk";
    env.push_back("SDL_DISKAUDIOFILE=" + played.string());
    Child run(run_of("sysinfo", {"--window", "--exit-at-end", "--out", (dir / "out").string()}), env, dir / "run.txt");
    ASSERT_EQ(run.wait(30s), 0) << run.output();
    const std::string recorded_bytes = file_bytes(dir / "out" / "sound.wav"), live_bytes = file_bytes(played);
    ASSERT_GT(recorded_bytes.size(), 44u + 2000u);
    std::vector<std::int16_t> ending(1000), live(live_bytes.size() / 2);
    std::memcpy(ending.data(), recorded_bytes.data() + recorded_bytes.size() - 2000, 2000);
    std::memcpy(live.data(), live_bytes.data(), live.size() * 2);
    for (std::int16_t& sample : ending) sample = static_cast<std::int16_t>(sample * 50 / 100);
    EXPECT_NE(std::search(live.begin(), live.end(), ending.begin(), ending.end()), live.end())
        << "the end of sound.wav at half its level never played";
}

// The live sound plays to its very end, as sound.wav has it, and then fades
// to silence: no sample cut off, no step to zero.
TEST_F(WindowRun, TheLiveSoundPlaysToItsEnd) {
    const fs::path dir = fresh_dir("sound-end");
    const fs::path played = dir / "device.raw";
    std::vector<std::string> env = environment();
    env[2] = "SDL_AUDIODRIVER=disk";
    env.push_back("SDL_DISKAUDIOFILE=" + played.string());
    Child run(run_of("sysinfo", {"--window", "--exit-at-end", "--out", (dir / "out").string()}), env, dir / "run.txt");
    ASSERT_EQ(run.wait(30s), 0) << run.output();
    auto samples_of = [](const std::string& bytes, std::size_t from) {
        std::vector<std::int16_t> samples((bytes.size() - from) / 2);
        std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
        return samples;
    };
    const std::vector<std::int16_t> recorded = samples_of(file_bytes(dir / "out" / "sound.wav"), 44);
    const std::vector<std::int16_t> live = samples_of(file_bytes(played), 0);
    ASSERT_GT(recorded.size(), 1000u);
    const std::vector<std::int16_t> ending(recorded.end() - 1000, recorded.end());
    const auto found = std::search(live.begin(), live.end(), ending.begin(), ending.end());
    ASSERT_NE(found, live.end()) << "the last 1000 samples of sound.wav never played";
    int largest_step = 0;
    for (auto at = found + 999; at + 1 != live.end(); ++at) largest_step = std::max(largest_step, std::abs(at[1] - at[0]));
    EXPECT_LT(largest_step, 100) << "a click after the last sample";
}

#else

TEST(WindowRun, NeedsX11) { GTEST_SKIP() << "built without the X11 and XTest headers the window tests use"; }

#endif

}  // namespace
