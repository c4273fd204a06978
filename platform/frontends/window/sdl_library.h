// sdl_library.h - SDL2 and Xlib, opened when a window is wanted.
//
// The programs are not linked with SDL2 or Xlib: a headless run never maps
// them (nor the dozens of libraries they bring). open_sdl() loads them with
// dlopen, as SDL itself loads its video and audio drivers, and fills in a
// pointer for each function the window calls. The pointers carry the very
// names of the functions, inside namespace pc, so that a call written as
// usual in the window's code (SDL_CreateWindow(...), XSync(...)) goes
// through them. A window file that calls a function not listed here fails
// to link with "undefined reference": add the function to its list.
//
//   std::string why;
//   if (!open_sdl(why)) ...        // "cannot load libSDL2-2.0.so.0: ..."
//   SDL_InitSubSystem(SDL_INIT_VIDEO);
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#define TALVANE_SDL_FUNCTIONS(F)                                                                              \
    F(SDL_CloseAudioDevice) F(SDL_CreateRenderer) F(SDL_CreateTexture) F(SDL_CreateWindow) F(SDL_Delay)       \
    F(SDL_DestroyRenderer) F(SDL_DestroyTexture) F(SDL_DestroyWindow) F(SDL_EventState)                       \
    F(SDL_GetCurrentVideoDriver) F(SDL_GetDisplayBounds) F(SDL_GetDisplayUsableBounds) F(SDL_GetError)         \
    F(SDL_GetRendererInfo) F(SDL_GetRendererOutputSize) F(SDL_GetTicks64) F(SDL_GetWindowDisplayIndex)         \
    F(SDL_GetWindowPosition) F(SDL_GetWindowSize) F(SDL_GetWindowWMInfo) F(SDL_HideWindow) F(SDL_InitSubSystem) \
    F(SDL_LockAudioDevice) F(SDL_OpenAudioDevice) F(SDL_PauseAudioDevice) F(SDL_PollEvent) F(SDL_Quit)         \
    F(SDL_QuitSubSystem) F(SDL_RenderClear) F(SDL_RenderCopy) F(SDL_RenderPresent) F(SDL_SetHint)              \
    F(SDL_SetRenderDrawColor) F(SDL_SetRenderTarget) F(SDL_SetTextureScaleMode) F(SDL_SetWindowBordered)       \
    F(SDL_SetWindowFullscreen) F(SDL_SetWindowMinimumSize) F(SDL_SetWindowPosition) F(SDL_SetWindowSize)       \
    F(SDL_SetWindowTitle) F(SDL_UnlockAudioDevice) F(SDL_UpdateTexture) F(SDL_WaitEventTimeout)               \
    F(SDL_ShowWindow) F(SDL_SetWindowIcon) F(SDL_CreateRGBSurfaceWithFormatFrom) F(SDL_FreeSurface)           \
    F(SDL_RenderFillRect) F(SDL_GetNumVideoDisplays) F(SDL_IntersectRect) F(SDL_GetWindowFlags)

#if defined(SDL_VIDEO_DRIVER_X11)
#define TALVANE_X11_FUNCTIONS(F)                                                                               \
    F(XFree) F(XGetWindowProperty) F(XInternAtom) F(XSetErrorHandler) F(XSetIOErrorExitHandler)                \
    F(XSetIOErrorHandler) F(XSync)
#else
#define TALVANE_X11_FUNCTIONS(F)
#endif

namespace pc {

#define TALVANE_LOADED_FUNCTION(name) inline decltype(&::name) name = nullptr;
TALVANE_SDL_FUNCTIONS(TALVANE_LOADED_FUNCTION)
TALVANE_X11_FUNCTIONS(TALVANE_LOADED_FUNCTION)
#undef TALVANE_LOADED_FUNCTION

// Loads SDL2 (and, where SDL has an X11 driver, Xlib) once for the process;
// false with `why_not` set when a library or one of its functions is missing.
bool open_sdl(std::string& why_not);

}  // namespace pc
