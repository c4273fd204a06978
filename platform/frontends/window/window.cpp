#include "frontends/window/window.h"

#include "frontends/window/sdl_library.h"

#include <algorithm>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "frontends/capture/output_file.h"
#include "frontends/capture/screen_png.h"
#include "frontends/window/quiet_stderr.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_sound.h"
#include "frontends/window/window_x11.h"
#include "machine/machine.h"
#include "tables/video_modes.h"

namespace pc {

namespace {

using namespace std::chrono_literals;

// The monitor's shape, and how far the frame is enlarged with sharp pixels
// before the final smooth scaling.
constexpr int monitor_width = 4, monitor_height = 3;
constexpr int largest_prescale = 8;

// How often the machine calls back while the program works (5 ms of
// virtual time), how often the window draws, and how long the program's
// thread sleeps at a time while it waits.
constexpr std::uint64_t poll_cycles = static_cast<std::uint64_t>(cpu_hz / 200);
constexpr auto frame_interval = std::chrono::microseconds(1000000 / 60);
constexpr auto short_nap = 2ms;
constexpr auto longest_nap = 10ms;
constexpr PacingSettings pacing{0, std::chrono::duration<double, std::milli>(short_nap).count(),
                                std::chrono::duration<double, std::milli>(longest_nap).count()};

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Why no window can be shown here, before trying (no display), or empty.
std::string no_display_reason() {
#if defined(__linux__) || defined(__unix__)
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        return "no display: DISPLAY is not set";
    }
#endif
    return {};
}

// SDL falls back to drawing off screen where no display answers; that is no
// window for a person, unless asked for by name.
bool shows_nothing(const char* video_driver) {
    const std::string name = video_driver ? video_driver : "";
    return !set("SDL_VIDEODRIVER") && (name == "offscreen" || name == "dummy" || name == "evdev");
}

// The largest 4:3 rectangle inside `width` x `height`, centred.
SDL_Rect monitor_rect(int width, int height) {
    SDL_Rect rect{0, 0, width, height};
    if (width * monitor_height > height * monitor_width) {
        rect.w = height * monitor_width / monitor_height;
    } else {
        rect.h = width * monitor_height / monitor_width;
    }
    rect.x = (width - rect.w) / 2;
    rect.y = (height - rect.h) / 2;
    return rect;
}

// A window size for the desktop: the frame's width times a tidy factor, in
// the monitor's shape, as large as fits comfortably.
void initial_size(int& width, int& height) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    for (const double scale : {2.0, 1.5, 1.25, 1.0}) {
        width = static_cast<int>(Frame::width * scale);
        height = width * monitor_height / monitor_width;
        if (width <= usable.w * 9 / 10 && height <= usable.h * 9 / 10) return;
    }
    const SDL_Rect fitted = monitor_rect(usable.w * 9 / 10, usable.h * 9 / 10);
    width = std::max(fitted.w, 320);
    height = std::max(fitted.h, 240);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// D-Bus, which SDL opens for the desktop's services, keeps its buffers to the
// end of the process, and after the X display went away the window is left
// as it was (see the destructor); the leak checker of sanitizer builds is
// told so. Weak, so that a program's own list takes its place.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}
#endif

std::unique_ptr<WindowFrontend> WindowFrontend::open(const WindowSettings& settings, std::string& why_not) {
    why_not = no_display_reason();
    if (!why_not.empty() || !open_sdl(why_not)) return nullptr;
    // The launcher, not SDL, decides what Ctrl+C in the terminal does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // What the display libraries print while they look around is not the
    // user's business; failures are said below in one line.
    std::optional<QuietStderr> quiet(std::in_place);
    guard_x_display();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why_not = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (shows_nothing(SDL_GetCurrentVideoDriver())) {
        const char* display = std::getenv("DISPLAY");
        why_not = std::string("cannot open a window: no display answers at ") + (display ? display : "DISPLAY");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int width = 0, height = 0;
    initial_size(width, height);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        why_not = std::string("cannot open a window (") + SDL_GetError() + ")";
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<WindowFrontend> frontend(new WindowFrontend(settings, window, renderer));
    quiet.reset();
    if (!frontend->screen_) {
        why_not = std::string("cannot draw in a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    watch_display(window, frontend->display_lost_, frontend->window_gone_);
    if (!settings.fast) frontend->open_sound();
    frontend->update_title();
    return frontend;
}

WindowFrontend::WindowFrontend(const WindowSettings& settings, SDL_Window* window, SDL_Renderer* renderer)
    : settings_(settings), window_(window), renderer_(renderer), feed_(settings.keys), pacer_(*this, pacing) {
    SDL_SetWindowMinimumSize(window_, Frame::width / 2, Frame::width / 2 * monitor_height / monitor_width);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, Frame::width,
                                Frame::height);
    if (screen_) SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
}

WindowFrontend::~WindowFrontend() {
    sound_.reset();
    // With the display gone, taking the window down would wait for the X
    // server's answer for ever; the process is about to end anyway.
    if (display_lost_) return;
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (screen_) SDL_DestroyTexture(screen_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    settle_display();
    SDL_Quit();
}

void WindowFrontend::open_sound() {
    sound_ = LiveSound::open(no_sound_reason_);
    if (sound_) pacer_.set_cushion(static_cast<std::int64_t>(sound_->cushion_frames()));
    if (!sound_ && !settings_.quiet) {
        std::fprintf(stderr, "%s: the sound is off: %s\n", settings_.title.c_str(), no_sound_reason_.c_str());
    }
}

std::string WindowFrontend::sound_summary() const {
    if (settings_.fast) return "no sound (--fast)";
    if (!sound_) return "sound off";  // why was said when the window opened
    const unsigned underruns = sound_->underruns();
    char line[120];
    std::snprintf(line, sizeof line, "sound %.0f ms behind the picture, %s", sound_->latency_seconds() * 1000.0,
                  underruns == 0 ? "no underruns" : (std::to_string(underruns) + " underruns").c_str());
    return line;
}

void WindowFrontend::begin(Machine& machine) {
    machine.set_poll_interval(poll_cycles);
    pacer_.restart(machine);
    hand_over_screen(machine);
    take_screen();
}

// ---- The window's thread ---------------------------------------------------

void WindowFrontend::run(const std::function<void()>& program) {
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            if (sound_) sound_->start();
            program();
        } catch (...) {
            failure = std::current_exception();
        }
        program_done_ = true;
    });
    WallClock::time_point next_frame = WallClock::now();
    while (!program_done_) {
        SDL_Event event;
        if (display_lost_ || window_gone_) {
            // Nothing more to show or to hear from: the program stops and
            // its capture is finished. The program's thread needs the lock
            // to hand over its screens, so the wait is outside it.
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                closing_ = true;
                wake_program_.notify_all();
            }
            std::this_thread::sleep_for(short_nap);
            continue;
        }
        if (SDL_WaitEventTimeout(&event, 4)) {
            handle(event);
            while (SDL_PollEvent(&event)) handle(event);
        }
        const WallClock::time_point now = WallClock::now();
        if (now >= next_frame) {
            screen_wanted_ = true;
            next_frame = now + frame_interval;
        }
        take_screen();
        if (redraw_ && !closing_) draw();
    }
    worker.join();
    report_x_errors();
    if (failure) std::rethrow_exception(failure);
    if (!settings_.exit_at_end && !closing_ && !display_lost_ && !window_gone_ && !program_stopped_) show_finished();
}

// Errors the X server reported that the window let pass, in one line.
void WindowFrontend::report_x_errors() const {
    const unsigned errors = other_x_errors();
    if (errors == 0 || settings_.quiet) return;
    std::fprintf(stderr, "%s: the X server reported %u %s (the first: %s); the window went on\n",
                 settings_.title.c_str(), errors, errors == 1 ? "error" : "errors", first_x_error().c_str());
}

// The program has ended and its capture is written: the last screen stays
// until the person is done with it (a key, the close button, Ctrl+C).
void WindowFrontend::show_finished() {
    finished_ = true;
    update_title();
    take_screen();
    redraw_ = true;
    while (!closing_ && !display_lost_ && !window_gone_ && !Machine::stop_pending()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 10)) {
            handle(event);
            while (SDL_PollEvent(&event)) handle(event);
        }
        if (redraw_ && !closing_ && !display_lost_ && !window_gone_) draw();
    }
    if (!display_lost_ && !window_gone_) SDL_HideWindow(window_);
}

void WindowFrontend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: {
            // Gone from the desktop at once; the program stops at its next call.
            SDL_HideWindow(window_);
            const std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
            wake_program_.notify_all();
            break;
        }
        case SDL_SYSWMEVENT:
            // Another program destroyed the window: as a close.
            if (tells_window_destroyed(event)) window_gone_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw_ = true;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            const bool alt = (key.mod & KMOD_ALT) != 0, ctrl = (key.mod & KMOD_CTRL) != 0;
            if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))) {
                if (!event.key.repeat) toggle_fullscreen();
            } else if (key.sym == SDLK_F12) {
                if (!event.key.repeat) save_screenshot();
            } else if (ctrl && key.sym == SDLK_m) {
                if (!event.key.repeat && sound_) {
                    sound_->set_muted(!sound_->muted());
                    update_title();
                }
            } else if (const std::optional<std::uint16_t> word = bios_key_word(key)) {
                if (finished_) {
                    if (!event.key.repeat) closing_ = true;
                    break;
                }
                const std::lock_guard<std::mutex> lock(mutex_);
                feed_.typed(*word);
                wake_program_.notify_all();
            }
            break;
        }
        default: break;
    }
}

// Takes the screen the program handed over, if it did, and draws it if it
// changed.
void WindowFrontend::take_screen() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!handed_over_) return;
        showing_.swap(handed_over_);
        handed_over_.reset();
    }
    Frame frame = render_monitor(showing_->video, showing_->page, settings_.monitor);
    if (settings_.crt) frame = crt_look(frame);
    if (frame.pixels == shown_.pixels && !redraw_) return;
    shown_.pixels.swap(frame.pixels);
    SDL_UpdateTexture(screen_, nullptr, shown_.pixels.data(), Frame::width * sizeof(std::uint32_t));
    redraw_ = true;
}

// The frame is first enlarged by whole factors with sharp pixels, then
// scaled smoothly to the window's 4:3 rectangle, so that pixels stay crisp at
// any size without uneven rows and columns.
void WindowFrontend::draw() {
    redraw_ = false;
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const SDL_Rect rect = monitor_rect(output_width, output_height);
    const int factor_x = std::clamp((rect.w + Frame::width - 1) / Frame::width, 1, largest_prescale);
    const int factor_y = std::clamp((rect.h + Frame::height - 1) / Frame::height, 1, largest_prescale);
    SDL_Texture* source = screen_;
    if (targets_) {
        if (!scaled_ || factor_x != scaled_x_ || factor_y != scaled_y_) {
            if (scaled_) SDL_DestroyTexture(scaled_);
            scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                        Frame::width * factor_x, Frame::height * factor_y);
            if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
            scaled_x_ = factor_x;
            scaled_y_ = factor_y;
        }
        if (scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
            SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = scaled_;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &rect);
    SDL_RenderPresent(renderer_);
}

// The screen exactly as the headless capture saves it, whatever the window's size.
void WindowFrontend::save_screenshot() {
    take_screen();
    if (!showing_) return;
    std::string path;
    for (std::size_t number = 1;; ++number) {
        path = settings_.screenshot_dir + "/screenshot-" + sortable_number(number) + ".png";
        std::error_code error;
        if (!std::filesystem::exists(path, error)) break;
    }
    try {
        // Written beside it and renamed, so that the name appears with the whole picture.
        const std::string part = path + ".part";
        write_screen_png(part, showing_->video, showing_->page);
        std::filesystem::rename(part, path);
        if (settings_.screenshot_saved) settings_.screenshot_saved(std::filesystem::path(path).filename().string());
        if (!settings_.quiet) std::fprintf(stderr, "%s: screenshot %s\n", settings_.title.c_str(), path.c_str());
        // On another monitor, also the picture it shows (as the capture names it, without the CRT look).
        if (settings_.monitor != Monitor::rgb) {
            const std::string shown = path.substr(0, path.size() - 4) + "." + monitor_name(settings_.monitor) + ".png";
            write_monitor_png(shown + ".part", showing_->video, showing_->page, settings_.monitor);
            std::filesystem::rename(shown + ".part", shown);
            if (settings_.screenshot_saved) settings_.screenshot_saved(std::filesystem::path(shown).filename().string());
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", settings_.title.c_str(), failure.what());
    }
}

// Full screen is the window manager's to give; where none runs, the window
// covers its display itself (a borderless window the size of the screen),
// so that what is drawn is what shows.
void WindowFrontend::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    if (windowed_ || (fullscreen_ && !has_window_manager(window_))) {
        if (fullscreen_) {
            Placement before{};
            SDL_GetWindowPosition(window_, &before.x, &before.y);
            SDL_GetWindowSize(window_, &before.width, &before.height);
            SDL_Rect screen{0, 0, before.width, before.height};
            SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen);
            windowed_ = before;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
            SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
            windowed_.reset();
        }
    } else {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    redraw_ = true;
}

void WindowFrontend::update_title() {
    std::string title = settings_.title + "  -  ";
    if (finished_) {
        title += "finished \u2014 press any key or close the window";
    } else {
        title += "F11 full screen, F12 screenshot";
        if (sound_) title += sound_->muted() ? ", Ctrl+M sound on (muted)" : ", Ctrl+M sound off";
    }
    if (!finished_) {
        SDL_SetWindowTitle(window_, title.c_str());
        return;
    }
    // X11 passes the title through the C library's locale, and the "C" locale
    // the process runs in cannot hold the dash; the program's thread has
    // ended, so the locale may change for a moment.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = locale ? locale : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) title = settings_.title + "  -  finished - press any key or close the window";
    SDL_SetWindowTitle(window_, title.c_str());
    std::setlocale(LC_CTYPE, saved.c_str());
}

// ---- The program's thread --------------------------------------------------

// Where the program meets the window: stops if it was closed (or a signal
// asked for a stop), hands over the screen when the window wants a new one,
// and takes the keys typed.
void WindowFrontend::check_in(Machine& machine) {
    machine.stop_if_requested();
    if (closing_) throw ProgramStopped{display_lost_ ? 1 : 0};
    if (screen_wanted_.exchange(false)) hand_over_screen(machine);
    take_typed_keys(machine);
}

void WindowFrontend::hand_over_screen(const Machine& machine) {
    const std::lock_guard<std::mutex> lock(mutex_);
    handed_over_.emplace(Screen{machine.video, machine.video.display_page});
}

void WindowFrontend::take_typed_keys(Machine& machine) {
    const std::lock_guard<std::mutex> lock(mutex_);
    feed_.deliver_typed(machine.keyboard);
}

// The program waits for a key: the next scripted one, or a real one. The
// virtual clock stands still meanwhile, as in every run of the machine; the
// sound goes on as silence and the pacing resumes from the moment the key comes.
void WindowFrontend::key_wanted(Machine& machine) {
    check_in(machine);
    hand_over_screen(machine);
    if (!machine.keyboard.empty()) return;  // typed while the program worked
    if (feed_.deliver_scripted(machine.keyboard)) return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!feed_.any_typed() && !closing_) {
            lock.unlock();
            machine.stop_if_requested();
            if (sound_) sound_->hold();
            lock.lock();
            wake_program_.wait_for(lock, longest_nap);
        }
    }
    check_in(machine);
    pacer_.restart(machine);
}

void WindowFrontend::console_output(Machine& machine, std::uint8_t byte) {
    // Text a program prints in a text mode also goes to the host's terminal,
    // as when it runs headless.
    ModeInfo mode{};
    if (mode_info(machine.video.kind(), machine.video.mode, mode) && mode.kind == ModeKind::text) echo_.put(byte);
}

void WindowFrontend::time_passed(Machine& machine) {
    check_in(machine);
    if (settings_.fast) return;
    if (sound_) sound_->play_until(machine.speaker.events(), machine.clock.cycles());
    if (pacer_.pace(machine) == ClockPacer::Paced::sound_stalled && !settings_.quiet) {
        std::fprintf(stderr, "%s: the sound device stopped taking sound; the wall clock paces instead\n",
                     settings_.title.c_str());
    }
}

void WindowFrontend::program_ended(Machine& machine) {
    hand_over_screen(machine);
    echo_.finish();
    // A stopped run ends at once; one that ran to its end plays out its last notes.
    program_stopped_ = closing_ || machine.stopped_with() != 0;
    if (sound_) {
        if (!program_stopped_) sound_->drain(1.0);
        sound_->stop();
    }
    std::fflush(stdout);
}

double WindowFrontend::now_ms() {
    return std::chrono::duration<double, std::milli>(WallClock::now().time_since_epoch()).count();
}

void WindowFrontend::nap(Machine& machine, double milliseconds) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
    check_in(machine);
}

std::int64_t WindowFrontend::sound_queued() { return sound_ ? static_cast<std::int64_t>(sound_->queued()) : -1; }

}  // namespace pc
