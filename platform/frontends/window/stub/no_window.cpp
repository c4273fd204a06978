// The window of a build without SDL2's headers: there is none, and every
// program runs headless.
#include "frontends/window/window_opener.h"

namespace pc {

std::unique_ptr<OpenWindow> open_window(const WindowSettings&, std::string& why_not) {
    why_not = "this build has no SDL2";
    return nullptr;
}

}  // namespace pc
