#include "frontends/window/sdl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace pc {

namespace {

// Each library by the name its package gives the version the window is built for.
constexpr const char* sdl_name = "libSDL2-2.0.so.0";
constexpr const char* x11_name = "libX11.so.6";

template <typename Function>
bool find(void* library, const char* library_name, const char* name, Function& function, std::string& why_not) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) why_not = std::string(library_name) + " has no " + name;
    return function != nullptr;
}

bool load(const char* library_name, std::string& why_not, void*& library) {
    library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
    if (!library) why_not = std::string("cannot load ") + dlerror();
    return library != nullptr;
}

bool load_all(std::string& why_not) {
    void* sdl = nullptr;
    if (!load(sdl_name, why_not, sdl)) return false;
    bool found = true;
#define TALVANE_FIND(name) found = found && find(sdl, sdl_name, #name, name, why_not);
    TALVANE_SDL_FUNCTIONS(TALVANE_FIND)
#if defined(SDL_VIDEO_DRIVER_X11)
    // The same Xlib that SDL's X11 driver loads: handlers set through these
    // are the ones its connection uses.
    void* x11 = nullptr;
    found = found && load(x11_name, why_not, x11);
    if (found) {
        TALVANE_X11_FUNCTIONS(TALVANE_FIND)
    }
#endif
#undef TALVANE_FIND
    return found;
}

}  // namespace

bool open_sdl(std::string& why_not) {
    static std::once_flag once;
    static bool loaded = false;
    static std::string failure;
    std::call_once(once, [] { loaded = load_all(failure); });
    if (!loaded) why_not = failure;
    return loaded;
}

}  // namespace pc
