// remembered_window.h - the window's size, place and volume from one run to the next.
//
// A small text file in the user's configuration folder, as the desktop's
// conventions have it: $XDG_CONFIG_HOME/talvane/window.conf, or
// ~/.config/talvane/window.conf where XDG_CONFIG_HOME is unset or not an
// absolute path. One setting a line; lines it does not know, or values out of
// range, are passed over, so a file edited by hand never keeps a window from
// opening:
//
//   width=1056
//   height=804
//   x=112
//   y=60
//   volume=80
//
//   RememberedWindow last = read_remembered_window(remembered_window_path());
//   ... write_remembered_window(path, now, error);   // false: error says why
#pragma once

#include <optional>
#include <string>

namespace pc {

struct RememberedWindow {
    std::optional<int> width, height;  // the window's inner size, in pixels
    std::optional<int> x, y;           // its place on the desktop
    std::optional<int> volume;         // percent, 0-100
};

// Where the file is, or empty when neither XDG_CONFIG_HOME nor HOME says.
std::string remembered_window_path();

// What the file holds; nothing at all when it is missing or unreadable.
RememberedWindow read_remembered_window(const std::string& path);

// Writes the file whole (beside it first, then renamed), making its folder.
// False, with `error` set to one line, when it cannot be written.
bool write_remembered_window(const std::string& path, const RememberedWindow& settings, std::string& error);

}  // namespace pc
