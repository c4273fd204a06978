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
#include "frontends/window/remembered_window.h"
#include "frontends/window/status_line.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_sound.h"
#include "frontends/window/window_x11.h"
#include "machine/machine.h"
#include "tables/video_modes.h"

namespace pc {

namespace {

using namespace std::chrono_literals;

// How far the frame is enlarged with sharp pixels before the final smooth
// scaling.
constexpr int largest_prescale = 8;
// The smallest window: half the frame's size, and the status line.
constexpr int smallest_width = Frame::width / 2;
constexpr int smallest_height = window_height_for(smallest_width);
// How long a message stays on the status line, and the volume's steps.
constexpr auto message_time = 4s;
constexpr int volume_step = 10;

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

// Whether the host has a graphics card OpenGL could draw with (a render node
// of the kernel's). Without one, SDL's OpenGL renderer is Mesa's software
// rasteriser: tens of megabytes and a thread a core to draw one small
// picture, where SDL's own renderer draws it straight to the display.
bool graphics_card_present() {
#if defined(__linux__)
    std::error_code error;
    for (std::filesystem::directory_iterator node("/dev/dri", error), end; !error && node != end; node.increment(error)) {
        if (node->path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// A window for the desktop: the frame enlarged as far as fits comfortably
// (nine tenths of the usable screen) in steps of a quarter, the status line
// under it; on a screen too small even for the frame, as large as fits.
void initial_size(const SDL_Rect& usable, int& width, int& height) {
    const int room_width = usable.w * 9 / 10, room_height = usable.h * 9 / 10;
    for (int quarters = 16; quarters >= 4; --quarters) {
        width = Frame::width * quarters / 4;
        height = window_height_for(width);
        if (width <= room_width && height <= room_height) return;
    }
    width = std::max(std::min(room_width, (room_height - status_height(room_width)) * monitor_width / monitor_height),
                     smallest_width);
    height = window_height_for(width);
}

// Where the window opens: where it was closed last, if that is still on
// a screen, else centred at the size that fits.
SDL_Rect opening_place(const RememberedWindow& last) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), 0, 0};
    // A remembered size larger than this screen is from another one.
    if (last.width && last.height && *last.width <= usable.w && *last.height <= usable.h) {
        place.w = std::max(*last.width, smallest_width);
        place.h = std::max(*last.height, smallest_height);
    } else {
        initial_size(usable, place.w, place.h);
    }
    if (last.x && last.y) {
        // Kept where a good part of it shows on one of the screens.
        const SDL_Rect wanted{*last.x, *last.y, place.w, place.h};
        for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
            SDL_Rect bounds{}, shown{};
            if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) continue;
            if (SDL_IntersectRect(&wanted, &bounds, &shown) && shown.w >= 64 && shown.h >= 64) {
                place.x = wanted.x;
                place.y = wanted.y;
                break;
            }
        }
    }
    return place;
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
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION, when set, still choose.
    if (!graphics_card_present()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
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
    const std::string remembered_path = remembered_window_path();
    const RememberedWindow last = read_remembered_window(remembered_path);
    const SDL_Rect place = opening_place(last);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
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
    frontend->remembered_path_ = remembered_path;
    if (settings.fast) frontend->speed_ = Speed::fast;
    if (!settings.fast) frontend->open_sound();
    if (frontend->sound_ && last.volume) frontend->sound_->set_volume(*last.volume);
    frontend->update_status();
    // Shown once its icon, least size and title are there for the desktop.
    SDL_ShowWindow(window);
    frontend->remember_placement();
    return frontend;
}

WindowFrontend::WindowFrontend(const WindowSettings& settings, SDL_Window* window, SDL_Renderer* renderer)
    : settings_(settings), window_(window), renderer_(renderer), feed_(settings.keys), pacer_(*this, pacing) {
    SDL_SetWindowMinimumSize(window_, smallest_width, smallest_height);
    const std::vector<std::uint32_t> icon = window_icon();
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.data()), icon_size,
                                                                  icon_size, 32, icon_size * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, Frame::width,
                                Frame::height);
    if (screen_) SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
}

// The window's size and place as the desktop has it now, out of full screen.
void WindowFrontend::remember_placement() {
    if (fullscreen_ || display_lost_ || window_gone_) return;
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
    SDL_GetWindowPosition(window_, &normal_.x, &normal_.y);
    SDL_GetWindowSize(window_, &normal_.width, &normal_.height);
    placed_ = true;
}

// For the next run: the size and place out of full screen, and the volume.
void WindowFrontend::save_placement() {
    if (!placed_ || remembered_path_.empty()) return;
    RememberedWindow now;
    now.width = normal_.width;
    now.height = normal_.height;
    now.x = normal_.x;
    now.y = normal_.y;
    if (sound_) now.volume = sound_->volume();
    std::string error;
    if (!write_remembered_window(remembered_path_, now, error) && !settings_.quiet) {
        std::fprintf(stderr, "%s: the window's size is not remembered: %s\n", settings_.title.c_str(), error.c_str());
    }
}

// Where no window manager keeps the window from becoming smaller than its
// least size, the window does.
void WindowFrontend::keep_minimum_size() {
    if (fullscreen_ || display_lost_ || window_gone_) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width >= smallest_width && height >= smallest_height) return;
    SDL_SetWindowSize(window_, std::max(width, smallest_width), std::max(height, smallest_height));
}

WindowFrontend::~WindowFrontend() {
    sound_.reset();
    // With the display gone, taking the window down would wait for the X
    // server's answer for ever; the process is about to end anyway.
    if (display_lost_) return;
    if (status_) SDL_DestroyTexture(status_);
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
        update_status();
        if (redraw_ && !closing_) draw();
    }
    worker.join();
    report_x_errors();
    save_placement();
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
    message_.clear();
    update_status();
    take_screen();
    redraw_ = true;
    while (!closing_ && !display_lost_ && !window_gone_ && !Machine::stop_pending()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 10)) {
            handle(event);
            while (SDL_PollEvent(&event)) handle(event);
        }
        update_status();
        if (redraw_ && !closing_ && !display_lost_ && !window_gone_) draw();
    }
    save_placement();
    if (!display_lost_ && !window_gone_) SDL_HideWindow(window_);
}

void WindowFrontend::note_when_finished(const std::string& what, const std::string& folder) {
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_what_ = what;
    finished_folder_ = folder;
}

void WindowFrontend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Gone from the desktop at once; the program stops at its next call.
            SDL_HideWindow(window_);
            close();
            break;
        case SDL_SYSWMEVENT:
            // Another program destroyed the window: as a close.
            if (tells_window_destroyed(event)) window_gone_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    keep_minimum_size();
                    remember_placement();
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_MOVED: remember_placement(); break;
                case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            shift_flags_ = bios_shift_flags(key.mod);
            if (key.sym == SDLK_F11 || key.sym == SDLK_F12) {
                window_key(key, event.key.repeat != 0);
            } else if (const std::optional<std::uint16_t> word = keyboard_.key_down(key)) {
                if (finished_) {
                    if (!event.key.repeat) close();
                } else {
                    type(*word);
                }
            }
            break;
        }
        case SDL_KEYUP:
            shift_flags_ = bios_shift_flags(event.key.keysym.mod);
            if (const std::optional<std::uint16_t> word = keyboard_.key_up(event.key.keysym); word && !finished_) {
                type(*word);
            }
            break;
        default: break;
    }
}

// The window's own keys, F11 and F12 with Shift or Ctrl: keys the PC's
// keyboard has not got. Only the volume repeats while held.
void WindowFrontend::window_key(const SDL_Keysym& key, bool repeat) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0, ctrl = (key.mod & KMOD_CTRL) != 0;
    if (key.sym == SDLK_F12 && ctrl) {
        if (!sound_) return say("no sound to turn up or down");
        sound_->set_volume(std::clamp(sound_->volume() + (shift ? volume_step : -volume_step), 0, 100));
        return;
    }
    if (repeat) return;
    if (key.sym == SDLK_F11) {
        if (ctrl) {
            if (finished_) return;
            const Speed next = speed_ == Speed::pc_pace ? Speed::double_pace
                               : speed_ == Speed::double_pace ? Speed::fast : Speed::pc_pace;
            speed_ = next;
        } else if (shift) {
            if (finished_) return;
            paused_ = !paused_;
            if (sound_) sound_->set_paused(paused_);
            const std::lock_guard<std::mutex> lock(mutex_);
            wake_program_.notify_all();
        } else {
            toggle_fullscreen();
        }
    } else if (shift) {
        if (!sound_) return say(settings_.fast ? "no sound with --fast" : "no sound: " + no_sound_reason_);
        sound_->set_muted(!sound_->muted());
    } else {
        save_screenshot();
    }
}

void WindowFrontend::type(std::uint16_t word) {
    const std::lock_guard<std::mutex> lock(mutex_);
    feed_.typed(word);
    wake_program_.notify_all();
}

void WindowFrontend::close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    wake_program_.notify_all();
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
    const WindowLayout layout = window_layout(output_width, output_height);
    const SDL_Rect rect{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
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
    draw_status(layout);
    SDL_RenderPresent(renderer_);
}

// The status line on its strip, each dot of the ROM font a square of pixels.
void WindowFrontend::draw_status(const WindowLayout& layout) {
    const SDL_Rect strip{layout.status.x, layout.status.y, layout.status.w, layout.status.h};
    SDL_SetRenderDrawColor(renderer_, (status_paper >> 16) & 0xFF, (status_paper >> 8) & 0xFF, status_paper & 0xFF,
                           255);
    SDL_RenderFillRect(renderer_, &strip);
    if (layout.columns <= 0) return;
    const std::string line = status_text(status_left_, status_right_, layout.columns);
    if (!status_ || layout.columns != status_columns_) {
        if (status_) SDL_DestroyTexture(status_);
        status_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    layout.columns * status_glyph, status_glyph);
        if (!status_) return;
        SDL_SetTextureScaleMode(status_, SDL_ScaleModeNearest);
        status_columns_ = layout.columns;
        status_line_.clear();
    }
    if (line != status_line_) {
        std::vector<std::uint32_t> pixels;
        draw_status_text(line, pixels);
        SDL_UpdateTexture(status_, nullptr, pixels.data(), layout.columns * status_glyph * 4);
        status_line_ = line;
    }
    const SDL_Rect text{layout.text_x, layout.text_y, layout.columns * status_glyph * layout.text_scale,
                        status_glyph * layout.text_scale};
    SDL_RenderCopy(renderer_, status_, nullptr, &text);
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
        say("screenshot saved as " + path);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", settings_.title.c_str(), failure.what());
        say(std::string("no screenshot: ") + failure.what());
    }
}

// Full screen is the window manager's to give; where none runs, the window
// covers its display itself (a borderless window the size of the screen),
// so that what is drawn is what shows.
void WindowFrontend::toggle_fullscreen() {
    if (!fullscreen_) remember_placement();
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

// A message on the status line for a few seconds.
void WindowFrontend::say(const std::string& message) {
    message_ = message;
    message_until_ = WallClock::now() + message_time;
    update_status();
}

// What the status line says: on the left what happens, on the right how
// the program runs. The title says the same for desktops that show it.
void WindowFrontend::update_status() {
    std::string left, right;
    if (finished_) {
        std::string what, folder;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            what = finished_what_;
            folder = finished_folder_;
        }
        if (what.empty()) {
            left = "finished - press any key or close the window";
        } else {
            // The folder gives up its start where the whole line would not fit.
            const std::string start = "finished - " + what + " in ", end = " - press any key or close";
            const std::size_t columns = status_columns_ > 0 ? static_cast<std::size_t>(status_columns_) : 80;
            const std::size_t room = columns > start.size() + end.size() ? columns - start.size() - end.size() : 0;
            left = start + shortened_path(folder, std::max<std::size_t>(room, 12)) + end;
        }
    } else {
        if (!message_.empty() && WallClock::now() >= message_until_) message_.clear();
        if (!message_.empty()) {
            left = message_;
        } else if (paused_) {
            left = "paused - Shift+F11 goes on";
        } else {
            left = "F11 full screen  F12 screenshot  Shift+F11 pause";
        }
        if (paused_) right += "paused  ";
        right += speed_ == Speed::pc_pace ? "PC pace" : speed_ == Speed::double_pace ? "2x" : "fast";
        if (!sound_) {
            right += "  no sound";
        } else if (sound_->muted()) {
            right += "  sound off";
        } else {
            right += "  volume " + std::to_string(sound_->volume()) + "%";
        }
    }
    if (left == status_left_ && right == status_right_) return;
    status_left_ = left;
    status_right_ = right;
    redraw_ = true;
    update_title();
}

void WindowFrontend::update_title() {
    std::string title = settings_.title + "  -  ";
    if (!finished_) {
        title += status_left_ + "  (" + status_right_ + ")";
        SDL_SetWindowTitle(window_, title.c_str());
        return;
    }
    const std::string plain = title + status_left_;
    title += "finished \u2014 " + status_left_.substr(std::string("finished - ").size());
    // X11 passes the title through the C library's locale, and the "C" locale
    // the process runs in cannot hold the dash; the program's thread has
    // ended, so the locale may change for a moment.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = locale ? locale : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) title = plain;
    SDL_SetWindowTitle(window_, title.c_str());
    std::setlocale(LC_CTYPE, saved.c_str());
}

// ---- The program's thread --------------------------------------------------

// Where the program meets the window: stops if it was closed (or a signal
// asked for a stop), hands over the screen when the window wants a new one,
// and takes the keys typed.
void WindowFrontend::check_in(Machine& machine) {
    machine.stop_if_requested();
    if (paused_ && !closing_) wait_while_paused(machine);
    if (closing_) throw ProgramStopped{display_lost_ ? 1 : 0};
    if (screen_wanted_.exchange(false)) hand_over_screen(machine);
    take_typed_keys(machine);
    shift_flags_at_4017_.follow(machine, shift_flags_);
}

void WindowFrontend::hand_over_screen(const Machine& machine) {
    const std::lock_guard<std::mutex> lock(mutex_);
    handed_over_.emplace(Screen{machine.video, machine.video.display_page});
}

void WindowFrontend::take_typed_keys(Machine& machine) {
    const std::lock_guard<std::mutex> lock(mutex_);
    feed_.deliver_typed(machine.keyboard);
}

void WindowFrontend::key_polled(Machine& machine) { check_in(machine); }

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
        while ((!feed_.any_typed() || paused_) && !closing_) {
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
    follow_speed(machine);
    if (sound_) sound_->play_until(machine.speaker.events(), machine.clock.cycles());
    if (paced_speed_ == Speed::fast) return;
    if (pacer_.pace(machine) == ClockPacer::Paced::sound_stalled && !settings_.quiet) {
        std::fprintf(stderr, "%s: the sound device stopped taking sound; the wall clock paces instead\n",
                     settings_.title.c_str());
    }
}

// Paused: the virtual clock stands still, and the sound device plays
// silence, until the pause ends (or the window closes, or a signal stops the
// run). The window still gets the screen.
void WindowFrontend::wait_while_paused(Machine& machine) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (paused_ && !closing_) {
        lock.unlock();
        machine.stop_if_requested();
        if (screen_wanted_.exchange(false)) hand_over_screen(machine);
        if (sound_) sound_->hold();
        lock.lock();
        wake_program_.wait_for(lock, longest_nap);
    }
    lock.unlock();
    pacer_.restart(machine);
}

// A new speed from the window: the sound follows (an octave up at twice the
// pace, none when fast) and the pacing starts afresh.
void WindowFrontend::follow_speed(Machine& machine) {
    const Speed speed = speed_;
    if (speed == paced_speed_) return;
    paced_speed_ = speed;
    if (sound_) sound_->set_pace(speed == Speed::pc_pace ? 1 : speed == Speed::double_pace ? 2 : 0);
    pacer_.set_rate(speed == Speed::double_pace ? 2.0 : 1.0);
    pacer_.restart(machine);
}

void WindowFrontend::program_ended(Machine& machine) {
    hand_over_screen(machine);
    echo_.finish();
    // A stopped run ends at once; one that ran to its end plays out its last notes.
    program_stopped_ = closing_ || machine.stopped_with() != 0;
    if (sound_) {
        if (!program_stopped_) {
            sound_->finish(machine.speaker.events(), machine.clock.cycles());
            sound_->drain(1.0);
        }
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
