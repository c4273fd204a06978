#include "frontends/window/window_x11.h"

#include "frontends/window/sdl_library.h"

#include <cstdio>

namespace pc {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// What the handlers know, set once the window is there. Xlib's handlers are
// the process's, so this is too.
Display* watched_display = nullptr;
Window watched_window = None;
std::atomic<bool>* display_lost = nullptr;
std::atomic<bool>* window_gone = nullptr;
std::atomic<unsigned> other_errors{0};
std::atomic<int> first_error_code{0}, first_request_code{0};

Display* x11_display(SDL_Window* window, Window* id = nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (id) *id = info.info.x11.window;
    return info.info.x11.display;
}

// An error about the window means another program destroyed it (or it is
// being taken down): the run ends as after a close. Any other is counted;
// none ends the process, as Xlib's own handler would.
int record_error(Display*, XErrorEvent* error) {
    if (watched_window != None && error->resourceid == watched_window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        if (window_gone) window_gone->store(true);
        return 0;
    }
    if (other_errors.fetch_add(1) == 0) {
        first_error_code = error->error_code;
        first_request_code = error->request_code;
    }
    return 0;
}

// Xlib's own handler prints "X connection ... broken"; the window says what
// happened in words of its own.
int say_nothing(Display*) { return 0; }

// Returning from here, instead of exiting, leaves the display marked broken:
// every later Xlib call on it returns at once.
void mark_lost(Display*, void*) {
    if (display_lost) display_lost->store(true);
}

}  // namespace

void guard_x_display() {
    // Installed before SDL opens its connection, these are what SDL hands
    // errors on to, and what it puts back when it closes the connection.
    XSetErrorHandler(record_error);
    XSetIOErrorHandler(say_nothing);
}

bool watch_display(SDL_Window* window, std::atomic<bool>& lost, std::atomic<bool>& gone) {
    Window id = None;
    Display* display = x11_display(window, &id);
    if (!display) return false;
    display_lost = &lost;
    window_gone = &gone;
    watched_window = id;
    watched_display = display;
    XSetIOErrorExitHandler(display, mark_lost, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool tells_window_destroyed(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return watched_window != None && x.type == DestroyNotify && x.xdestroywindow.window == watched_window;
}

unsigned other_x_errors() { return other_errors; }

std::string first_x_error() {
    if (other_errors == 0) return {};
    // The core protocol's errors by number.
    static const char* const names[] = {"",         "BadRequest", "BadValue",  "BadWindow",  "BadPixmap",
                                        "BadAtom",  "BadCursor",  "BadFont",   "BadMatch",   "BadDrawable",
                                        "BadAccess", "BadAlloc",  "BadColor",  "BadGC",      "BadIDChoice",
                                        "BadName",  "BadLength",  "BadImplementation"};
    const int code = first_error_code;
    char text[80];
    if (code > 0 && code < static_cast<int>(sizeof names / sizeof names[0])) {
        std::snprintf(text, sizeof text, "%s on request %d", names[code], first_request_code.load());
    } else {
        std::snprintf(text, sizeof text, "error %d on request %d", code, first_request_code.load());
    }
    return text;
}

void settle_display() {
    if (watched_display && !(display_lost && *display_lost)) XSync(watched_display, False);
}

bool has_window_manager(SDL_Window* window) {
    Display* display = x11_display(window);
    if (!display) return true;
    // A window manager that follows the desktop conventions names its check
    // window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &left, &value) == Success &&
                       type == XA_WINDOW && items == 1;
    if (value) XFree(value);
    return found;
}

#else

void guard_x_display() {}
bool watch_display(SDL_Window*, std::atomic<bool>&, std::atomic<bool>&) { return false; }
bool tells_window_destroyed(const SDL_Event&) { return false; }
unsigned other_x_errors() { return 0; }
std::string first_x_error() { return {}; }
void settle_display() {}
bool has_window_manager(SDL_Window*) { return true; }

#endif

}  // namespace pc
