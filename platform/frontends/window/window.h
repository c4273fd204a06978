// window.h - the virtual PC in a window on the host's desktop (SDL2).
//
// Shows the screen as the monitor does (border included, in the monitor's 4:3
// shape, sharp pixels at any window size; on the monitor chosen, with a CRT's
// scan lines and glow if asked), plays the speaker live, and turns
// key presses into the keyboard BIOS's key words. The virtual clock is paced
// to the sound device (or, without sound, to the wall clock), so tunes last
// as long as on the PC and delays animate; with `fast` the program runs as
// fast as the host can and is silent.
//
// The program runs on a thread of its own while the launcher's thread shows
// the window, so drawing never holds up the sound and the window answers
// while the program works. The two meet only at the machine's calls to the
// frontend: there the program thread hands over a copy of the screen, takes
// the keys typed, and stops when the window was closed.
//
// Every key of the PC's 83-key keyboard is the program's (Ctrl+M, Alt with
// keypad digits, Ctrl+Break included). The window's own keys are keys that
// keyboard lacks:
//   F11                full screen on and off
//   Shift+F11          pause: the virtual clock and the sound stop
//   Ctrl+F11           speed: the PC's pace, twice as fast, as fast as the host can
//   F12                save the screen as it is to screenshot-NNN.png (and, on
//                      another monitor, its picture to screenshot-NNN.NAME.png)
//   Shift+F12          sound off and on
//   Ctrl+F12           volume down, with Shift up
// A status line under the picture says what happens (also where no window
// manager shows the title). Closing the window, or another program
// destroying it, ends the program at once (ProgramStopped, status 0). When
// the program has ended, the window goes on showing its last screen until a
// key is pressed or the window is closed (unless `exit_at_end`). If the X
// display goes away, the program stops (status 1) and the capture is still
// finished. The window opens at the size and place it was closed with last
// (remembered_window.h), else as large as fits the screen comfortably.
//
//   std::string why;
//   auto window = WindowFrontend::open(settings, why);  // null: why says what is missing
//   window->begin(machine);
//   machine.set_frontend(window.get());
//   window->run([&] { /* the program's whole run */ });
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/display.h"
#include "devices/monitor.h"
#include "devices/video_adapter.h"
#include "frontends/capture/console_echo.h"
#include "frontends/keys/key_feed.h"
#include "frontends/keys/shift_flags.h"
#include "frontends/live/pacing.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_layout.h"
#include "frontends/window/window_opener.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace pc {

class LiveSound;

class WindowFrontend : public OpenWindow, private PacingHost {
public:
    // Opens the window, and the sound device unless `fast` (running silent
    // when there is none). Null, with `why_not` set, when there is no display
    // to show a window on or none opens.
    static std::unique_ptr<WindowFrontend> open(const WindowSettings& settings, std::string& why_not);
    ~WindowFrontend() override;
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    // Shows the machine's screen and has the machine call back often enough
    // to keep the window drawing while the program works.
    void begin(Machine& machine) override;

    // Runs `program` on a thread of its own while this thread shows the
    // window, until it returns (rethrowing what it threw); then, unless the
    // run was stopped, keeps showing the last screen until a key, a close of
    // the window or a signal.
    void run(const std::function<void()>& program) override;

    // The X display went away during the run.
    bool display_lost() const override { return display_lost_; }
    // Another program destroyed the window during the run (which ends it as a close does).
    bool window_destroyed() const override { return window_gone_; }

    // Called by the machine, on the program's thread.
    void key_wanted(Machine& machine) override;
    void key_polled(Machine& machine) override;  // keys typed meanwhile reach a polling program at once
    void console_output(Machine& machine, std::uint8_t byte) override;
    void time_passed(Machine& machine) override;
    void program_ended(Machine& machine) override;

    void note_when_finished(const std::string& what, const std::string& folder) override;

    // A few words on how the sound went ("sound 42 ms behind the picture, no
    // underruns"), or that there was none.
    std::string sound_summary() const override;

private:
    using WallClock = std::chrono::steady_clock;

    // How fast the program runs against the wall clock.
    enum class Speed : int { pc_pace, double_pace, fast };

    // The screen as the program thread last handed it over.
    struct Screen {
        VideoAdapter video;
        std::uint8_t page;
    };

    WindowFrontend(const WindowSettings& settings, SDL_Window* window, SDL_Renderer* renderer);
    void open_sound();

    // The program's thread.
    void check_in(Machine& machine);
    void hand_over_screen(const Machine& machine);
    void take_typed_keys(Machine& machine);
    double now_ms() override;
    void nap(Machine& machine, double milliseconds) override;
    std::int64_t sound_queued() override;
    void wait_while_paused(Machine& machine);
    void follow_speed(Machine& machine);

    // The window's thread.
    void handle(const SDL_Event& event);
    void window_key(const SDL_Keysym& key, bool repeat);
    void type(std::uint16_t word);
    void close();
    void take_screen();
    void draw();
    void draw_status(const WindowLayout& layout);
    void save_screenshot();
    void toggle_fullscreen();
    void keep_minimum_size();
    void remember_placement();
    void save_placement();
    void say(const std::string& message);
    void update_status();
    void update_title();
    void show_finished();
    void report_x_errors() const;

    WindowSettings settings_;

    // Owned by the window's thread.
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* screen_ = nullptr;  // the frame, one texel per frame pixel
    SDL_Texture* scaled_ = nullptr;  // the frame enlarged by whole factors, for smooth final scaling
    int scaled_x_ = 0, scaled_y_ = 0;
    bool targets_ = false;           // the renderer can draw into textures
    std::optional<Screen> showing_;
    Frame shown_;
    bool redraw_ = true;
    bool fullscreen_ = false;
    // Where the window was before a full screen of our own (no window manager).
    struct Placement {
        int x, y, width, height;
    };
    std::optional<Placement> windowed_;
    bool finished_ = false;          // the program has ended; the window waits to be closed
    WindowKeyboard keyboard_;
    SDL_Texture* status_ = nullptr;  // the status line, one texel per dot
    int status_columns_ = 0;
    std::string status_line_;        // as drawn
    std::string status_left_, status_right_;
    std::string message_;            // said for a few seconds
    WallClock::time_point message_until_;
    Placement normal_{};             // the window's size and place out of full screen
    bool placed_ = false;
    std::string remembered_path_;

    // Shared by the two threads.
    std::mutex mutex_;
    std::condition_variable wake_program_;  // keys typed or the window closed
    KeyFeed feed_;                          // its typed keys under mutex_
    std::optional<Screen> handed_over_;     // under mutex_; taken by the window's thread
    std::atomic<bool> screen_wanted_{true};
    std::atomic<bool> closing_{false};
    std::atomic<bool> program_done_{false};
    std::atomic<bool> program_stopped_{false};  // by a signal or a close: no wait at the end
    std::atomic<bool> display_lost_{false};
    std::atomic<bool> window_gone_{false};      // destroyed by another program
    std::atomic<bool> paused_{false};
    std::atomic<std::uint8_t> shift_flags_{0};   // as the last key event left them (40:17)
    ShiftFlagsAt4017 shift_flags_at_4017_;       // the program's thread's
    std::atomic<Speed> speed_{Speed::pc_pace};
    std::string finished_what_, finished_folder_;  // under mutex_
    std::unique_ptr<LiveSound> sound_;      // fed by the program's thread; muted from the window's
    std::string no_sound_reason_;

    // Owned by the program's thread.
    ConsoleEcho echo_{stdout};
    ClockPacer pacer_;
    Speed paced_speed_ = Speed::pc_pace;
};

}  // namespace pc
