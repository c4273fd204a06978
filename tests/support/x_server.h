// x_server.h - an X server of the test's own (Xvfb) and the desktop's side
// of it: find a program's window, read its title, press keys through XTest,
// close it as a window manager's close button does. The tests need no
// desktop and touch none; no window manager runs on the server (a test may
// start one: find_window looks into the frames it puts windows in).
//
//   class WindowRun : public XServerTest {};
//   TEST_F(WindowRun, ...) {
//       Child run({program_path("cgademo")}, {"DISPLAY=" + display_name_}, dir / "run.txt");
//       const Window window = find_window(run, "cgademo");
//       press(XK_Return);
//   }
//
// Needs the X11 and XTest headers and libraries; the suite skips its tests
// where Xvfb or XTest is missing.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "support/child_process.h"

// Starts Xvfb on a free display; returns its name (":N"), or empty when none
// started. `server` is its process.
inline std::string start_x_server(pid_t& server) {
    int ready[2];
    if (pipe(ready) != 0) return {};
    server = fork();
    if (server == 0) {
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    return number.empty() ? std::string() : ":" + number;
}

inline void stop_x_server(pid_t& server) { stop_process(server); }

// The test asks about windows that may be gone by the time the server
// answers; Xlib's own handler would end the test.
inline int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

class XServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        XSetErrorHandler(ignore_x_errors);
        display_name_ = start_x_server(server_);
    }
    static void TearDownTestSuite() { stop_x_server(server_); }

    void SetUp() override {
        if (display_name_.empty()) GTEST_SKIP() << "no Xvfb to run an X server on";
        display_ = XOpenDisplay(display_name_.c_str());
        ASSERT_NE(display_, nullptr) << display_name_;
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }

    // The window's title as the desktop shows it (UTF-8).
    std::string title_of(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* value = nullptr;
        std::string title;
        if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(display_, "UTF8_STRING", False), &type, &format, &items, &left,
                               &value) == Success && value) {
            title.assign(reinterpret_cast<const char*>(value), items);
        }
        if (value) XFree(value);
        return title;
    }

    // A viewable window under `parent` whose title starts with `program`, or 0.
    Window viewable_window(Window parent, const std::string& program) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            if (title_of(children[i]).rfind(program, 0) == 0 && XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            } else {
                found = viewable_window(children[i], program);
            }
        }
        if (children) XFree(children);
        return found;
    }

    // The window whose title starts with `program`, once it is on the screen
    // (0 when the child ended first or `limit` passed); it gets the keyboard.
    Window find_window(Child& child, const std::string& program, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !child.wait(std::chrono::milliseconds(0))) {
            const Window found = viewable_window(DefaultRootWindow(display_), program);
            if (found) {
                // No window manager gives it the keyboard: the test does.
                XSetInputFocus(display_, found, RevertToPointerRoot, CurrentTime);
                XSync(display_, False);
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    void press(KeySym key, KeySym modifier = NoSymbol, KeySym second_modifier = NoSymbol) {
        const KeyCode code = XKeysymToKeycode(display_, key);
        const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display_, modifier);
        const KeyCode also = second_modifier == NoSymbol ? 0 : XKeysymToKeycode(display_, second_modifier);
        if (held) XTestFakeKeyEvent(display_, held, True, CurrentTime);
        if (also) XTestFakeKeyEvent(display_, also, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (also) XTestFakeKeyEvent(display_, also, False, CurrentTime);
        if (held) XTestFakeKeyEvent(display_, held, False, CurrentTime);
        XSync(display_, False);
        // A release and a press of one key within 2 ms are a held key's repeat to SDL.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // The window's inner size, and its place on the screen.
    std::pair<int, int> size_of(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return {attributes.width, attributes.height};
    }
    std::pair<int, int> place_of(Window window) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // Waits until the window's title contains `text`.
    bool title_says(Window window, const std::string& text,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (title_of(window).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // What the window manager's close button does.
    void close_window(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XSync(display_, False);
    }

    static inline pid_t server_ = -1;
    static inline std::string display_name_;
    Display* display_ = nullptr;
};
