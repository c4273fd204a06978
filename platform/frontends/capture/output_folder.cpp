/*
 * Keeps a directory open and locked for an object's lifetime and remembers its device and inode
 * numbers. The constructor creates, opens, identifies, tests and locks it in that order, throwing
 * at the first step that fails. check() later holds both the descriptor and the path against what
 * was recorded.
 */
#include "frontends/capture/output_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "frontends/capture/printable.h"

namespace pc {

OutputFolder::OutputFolder(std::string path) : path_(std::move(path)) {
    const std::string shown = printable(path_);
    std::error_code error;
    std::filesystem::create_directories(path_, error);
    if (error || !std::filesystem::is_directory(path_)) {
        throw std::runtime_error("cannot create output directory " + shown + ": " +
                                 (error ? error.message() : "not a directory"));
    }
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
        throw std::runtime_error("cannot open output directory " + shown + ": " + std::strerror(errno));
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    if (::access(path_.c_str(), W_OK | X_OK) != 0) {
        // Saved first, as close() may change errno. The destructor does not run when a constructor
        // throws, so the descriptor is closed here.
        const int reason = errno;
        ::close(descriptor_);
        descriptor_ = -1;
        throw std::runtime_error("cannot write to output directory " + shown + ": " + std::strerror(reason));
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(descriptor_);
        descriptor_ = -1;
        throw std::runtime_error(reason == EWOULDBLOCK
                                     ? "output directory " + shown + " is in use by another run"
                                     : "cannot lock output directory " + shown + ": " + std::strerror(reason));
    }
}

OutputFolder::~OutputFolder() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(other.descriptor_), device_(other.device_), inode_(other.inode_) {
    // Leaves one owner to close the descriptor, which also drops the lock; check() on the
    // moved-from object throws.
    other.descriptor_ = -1;
}

void OutputFolder::check() const {
    struct stat held {}, named {};
    // An open descriptor outlives the directory's removal, so fstat still succeeds and the link
    // count of 0 tells.
    const bool removed = ::fstat(descriptor_, &held) != 0 || held.st_nlink == 0;
    if (removed) throw std::runtime_error("output directory " + printable(path_) + " was removed during the run");
    // If "out" is renamed and a new "out" made, the held directory keeps its links but the path
    // gives another inode.
    if (::stat(path_.c_str(), &named) != 0 || named.st_dev != device_ || named.st_ino != inode_) {
        throw std::runtime_error("output directory " + printable(path_) + " was moved or replaced during the run");
    }
}

}  // namespace pc
