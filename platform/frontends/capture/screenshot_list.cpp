/*
 * Keeps the names of saved screenshots behind one mutex, so that one thread can add a name while
 * another counts them or builds the HTML section.
 */
#include "frontends/capture/screenshot_list.h"

namespace pc {

void ScreenshotList::add(const std::string& name) {
    const std::lock_guard<std::mutex> lock(mutex_);
    names_.push_back(name);
}

std::size_t ScreenshotList::size() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return names_.size();
}

std::string ScreenshotList::html() const {
    // Held through the whole loop: a push_back meanwhile could move the strings being read.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (names_.empty()) return {};
    // The names are the window's own (screenshot-NNN.png): nothing to escape.
    std::string html = "<h2>Screenshots</h2>\n";
    for (const std::string& name : names_) {
        html += "<figure><a href=\"" + name + "\"><img src=\"" + name + "\" width=\"704\" alt=\"" + name +
                "\"></a><figcaption>" + name + " (F12 in the window)</figcaption></figure>\n";
    }
    return html;
}

}  // namespace pc
