/*
 * Turns optional integers into name=value lines and back, at a path worked out from the
 * environment. Reading reports no errors and leaves unset what it cannot use; writing stops at the
 * first step that fails and says which. The functions share no state: an empty path means there is
 * no folder, and both the reader and the writer check for it.
 */
#include "frontends/window/remembered_window.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace pc {

namespace {

// Sizes and places beyond any desktop are a damaged file, not a window.
constexpr int largest_coordinate = 1 << 16;

// The number must fill the whole text: "80" passes, while "80%", " 80" and a value too big for an
// int give nothing.
std::optional<int> number_in(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

std::string remembered_window_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    return folder + "/talvane/window.conf";
}

RememberedWindow read_remembered_window(const std::string& path) {
    RememberedWindow settings;
    if (path.empty()) return settings;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view name = std::string_view(line).substr(0, equals);
        const std::string_view value = std::string_view(line).substr(equals + 1);
        // A repeated name overwrites the earlier value, even with nothing: volume=80 followed by
        // volume=200 leaves the volume unset.
        if (name == "width") settings.width = number_in(value, 1, largest_coordinate);
        if (name == "height") settings.height = number_in(value, 1, largest_coordinate);
        if (name == "x") settings.x = number_in(value, -largest_coordinate, largest_coordinate);
        if (name == "y") settings.y = number_in(value, -largest_coordinate, largest_coordinate);
        if (name == "volume") settings.volume = number_in(value, 0, 100);
    }
    return settings;
}

bool write_remembered_window(const std::string& path, const RememberedWindow& settings, std::string& error) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        error = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    std::error_code failure;
    // With an error code passed in, a failure is reported rather than thrown; a folder that
    // already exists is no failure.
    fs::create_directories(fs::path(path).parent_path(), failure);
    if (failure) {
        error = "cannot make " + fs::path(path).parent_path().string() + ": " + failure.message();
        return false;
    }
    std::string text;
    auto put = [&text](const char* name, const std::optional<int>& value) {
        // An unset value gets no line, so it reads back as unset.
        if (value) text += std::string(name) + "=" + std::to_string(*value) + "\n";
    };
    put("width", settings.width);
    put("height", settings.height);
    put("x", settings.x);
    put("y", settings.y);
    put("volume", settings.volume);
    // In the same folder, so the rename stays within one file system and can replace the old file
    // in one step.
    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "w");
    if (!file) {
        error = "cannot write " + part + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept now because fclose may change errno.
    const int write_errno = errno;
    // fclose comes first so that the file is closed even after a short write; it also flushes the
    // buffer, so a full disk may show only here.
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write " + part + ": " + std::strerror(written ? errno : write_errno);
        std::remove(part.c_str());
        return false;
    }
    fs::rename(part, path, failure);
    if (failure) {
        error = "cannot write " + path + ": " + failure.message();
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace pc
