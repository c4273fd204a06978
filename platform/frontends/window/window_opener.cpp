/*
 * Hands the launcher's settings to WindowFrontend::open and returns its window, or null.
 */
#include "frontends/window/window_opener.h"

#include "frontends/window/window.h"

namespace pc {

std::unique_ptr<OpenWindow> open_window(const WindowSettings& settings, std::string& why_not) {
    return WindowFrontend::open(settings, why_not);
}

}  // namespace pc
