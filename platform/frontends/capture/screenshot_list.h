// screenshot_list.h - the screenshots a window run saved, for its index.html.
//
// The window saves screenshot-NNN.png on its own thread (F12), also after the
// program ended and the index was first written; the capture asks for the
// list whenever it writes the index, and writes it again when more came.
//
//   list.add("screenshot-001.png");   // any thread
//   html += list.html();              // a section of index.html, or nothing
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace pc {

class ScreenshotList {
public:
    void add(const std::string& name);
    std::size_t size() const;
    // An "Screenshots" section listing every one, or empty when there are none.
    std::string html() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

}  // namespace pc
