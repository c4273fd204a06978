// window_x11.h - what the window needs of the X server beyond SDL.
//
// Xlib ends the whole process on an error it has no handler for (a request
// about a window another program destroyed, a late answer about the window
// just taken down) and when the connection to the display breaks.
// guard_x_display() puts handlers in place before SDL opens its connection
// and leaves them there for the rest of the process: errors are counted and
// never end it, and a broken connection sets a flag the window acts on, so
// that the run stops and still finishes its capture. watch_display() names
// the window and the flags to set: errors about the window itself, or its
// destruction, mean another program destroyed it, which ends the run as a
// close does. Where no window manager runs, nobody carries out a full-screen
// request (SDL then draws for a screen-sized window that never came,
// cropped); has_window_manager() tells the window to size itself. On other
// video drivers than X11 all of these do nothing.
//
//   guard_x_display();                 // before SDL_InitSubSystem(SDL_INIT_VIDEO)
//   watch_display(window, lost, gone); // once the window is there
//   SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
//   ... if (tells_window_destroyed(event)) ...
#pragma once

#include <atomic>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace pc {

// From now on, for the rest of the process, an X error is recorded and let
// pass, and a broken connection to the display prints nothing.
void guard_x_display();

// A broken connection to the window's display sets `lost`; an error about
// the window, or its destruction, sets `gone`. False when the window is not
// on X11.
bool watch_display(SDL_Window* window, std::atomic<bool>& lost, std::atomic<bool>& gone);

// The event says the watched window was destroyed (SDL_SYSWMEVENT enabled).
bool tells_window_destroyed(const SDL_Event& event);

// The X errors recorded so far that were not about the watched window (its
// destruction explains those), and the first of them in words, or empty.
unsigned other_x_errors();
std::string first_x_error();

// Takes in every answer the X server still owes; call after destroying the
// window, so that late errors about it are recorded while it is still ours.
void settle_display();

// False only when the window is on X11 and no window manager runs there.
bool has_window_manager(SDL_Window* window);

}  // namespace pc
