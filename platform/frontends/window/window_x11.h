// window_x11.h - what the window needs of the X server beyond SDL.
//
// Xlib ends the whole process when the connection to the display breaks;
// watch_display() turns that into a flag the window acts on, so that the run
// stops and still finishes its capture. Where no window manager runs, nobody
// carries out a full-screen request (SDL then draws for a screen-sized window
// that never came, cropped); has_window_manager() tells the window to size
// itself. On other video drivers than X11 both do nothing.
#pragma once

#include <atomic>

struct SDL_Window;

namespace pc {

// From now on a broken connection to the window's X display sets `lost`
// instead of ending the process (and prints nothing), and a request about a
// window already gone is let pass. False when the window is not on X11.
bool watch_display(SDL_Window* window, std::atomic<bool>& lost);

// Takes in every answer the X server still owes while the handler above is in
// place. SDL_Quit puts Xlib's own handler back before it closes the display, and
// a late error about the window just taken down would then end the process
// with status 1; call this after destroying the window, before SDL_Quit.
void settle_display();

// False only when the window is on X11 and no window manager runs there.
bool has_window_manager(SDL_Window* window);

}  // namespace pc
