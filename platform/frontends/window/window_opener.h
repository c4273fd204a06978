// window_opener.h - the window as the launcher knows it: how to open one and
// what to ask of it, with no SDL in sight.
//
// Built with SDL2's headers, open_window() loads SDL2 at run time
// (sdl_library.h) and opens the window of window.h; built without them, a
// stub (stub/no_window.cpp) answers that this build has no window, and the
// launcher runs headless. Either way the launcher is the same code.
//
//   std::string why;
//   std::unique_ptr<OpenWindow> window = open_window(settings, why);  // null: why says what is missing
//   window->begin(machine);
//   window->run([&] { /* the program's whole run */ });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/monitor.h"
#include "machine/frontend.h"

namespace pc {

struct WindowSettings {
    std::string title;                // the program's name
    std::vector<std::uint16_t> keys;  // pressed one per wait for a key, before real ones
    bool fast = false;                // no pacing and no sound
    bool quiet = false;               // no messages on stderr
    bool exit_at_end = false;         // close as soon as the program ends
    std::string screenshot_dir;       // where F12 saves
    // Told the file name (within screenshot_dir) of each screenshot saved,
    // on the window's thread.
    std::function<void(const std::string&)> screenshot_saved;
    Monitor monitor = Monitor::rgb;   // what the screen is shown on (monitor.h)
    bool crt = false;                 // scan lines and a glow
};

class OpenWindow : public Frontend {
public:
    // Shows the machine's screen and has the machine call back often enough
    // to keep the window drawing while the program works.
    virtual void begin(Machine& machine) = 0;

    // Runs `program` on a thread of its own while this thread shows the
    // window, until it returns (rethrowing what it threw); then, unless the
    // run was stopped, keeps showing the last screen until a key, a close of
    // the window or a signal.
    virtual void run(const std::function<void()>& program) = 0;

    // The X display went away during the run.
    virtual bool display_lost() const = 0;
    // Another program destroyed the window during the run (which ends it as a close does).
    virtual bool window_destroyed() const = 0;

    // Said on the status line once the program has ended: what went into
    // `folder` ("1 page and printout.pdf"). From the program's thread,
    // before it returns.
    virtual void note_when_finished(const std::string& what, const std::string& folder) = 0;

    // A few words on how the sound went ("sound 42 ms behind the picture, no
    // underruns"), or that there was none.
    virtual std::string sound_summary() const = 0;
};

// Opens the window, and the sound device unless `fast`. Null, with `why_not`
// set, when this build has no window, SDL2 cannot be loaded, or there is no
// display to show a window on.
std::unique_ptr<OpenWindow> open_window(const WindowSettings& settings, std::string& why_not);

}  // namespace pc
