#include "frontends/window/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pc {

#if defined(TALVANE_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

Display* x11_display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// Xlib's own handler prints "X connection ... broken"; the window says what
// happened in words of its own.
int say_nothing(Display*) { return 0; }

// Returning from here, instead of exiting, leaves the display marked broken:
// every later Xlib call on it returns at once.
void mark_lost(Display*, void* lost) { static_cast<std::atomic<bool>*>(lost)->store(true); }

// A request about a window that is already gone (the window being taken down
// while the server still sends it events) is of no consequence; Xlib's own
// handler would end the process with status 1 over it. Other errors go to
// the handler that was there (SDL's, which ends as Xlib's does).
XErrorHandler earlier_handler = nullptr;
Display* watched_display = nullptr;
int ignore_gone_windows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return earlier_handler ? earlier_handler(display, error) : 0;
}

}  // namespace

bool watch_display(SDL_Window* window, std::atomic<bool>& lost) {
    Display* display = x11_display(window);
    if (!display) return false;
    XSetIOErrorHandler(say_nothing);
    XSetIOErrorExitHandler(display, mark_lost, &lost);
    earlier_handler = XSetErrorHandler(ignore_gone_windows);
    watched_display = display;
    return true;
}

void settle_display() {
    if (watched_display) XSync(watched_display, False);
    watched_display = nullptr;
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

bool watch_display(SDL_Window*, std::atomic<bool>&) { return false; }
void settle_display() {}
bool has_window_manager(SDL_Window*) { return true; }

#endif

}  // namespace pc
