/*
 * Writes files through raw descriptors in two ways. A WholeFile collects its bytes in a .part file
 * beside the target, and commit() renames that into place, so a file given up halfway leaves the
 * earlier one standing. A GrowingFile is written in place, opened at the first append, and can be
 * patched or shortened as it grows. Both keep the text of their first failure; commit() and
 * close() throw it at the end, so callers may go on after a false return. Where something other
 * than a regular file stands at the path, both write straight into it.
 */
#include "frontends/capture/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace pc {

namespace {

constexpr int file_mode = 0644;

// Something other than a regular file stands at `path`: it is written through.
bool written_through(const std::string& path) {
    struct stat status {};
    // lstat looks at a link and not at its target, so a symbolic link is written through as well.
    // A path with nothing there gives false.
    return ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Writes all of `bytes`, or returns the errno of the failure (0: written).
// A write that takes some bytes and then none is a full disk.
int write_all(int descriptor, const void* bytes, std::size_t size, std::size_t& written) {
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    // Kept up to date on failure too: append() needs to know how many bytes got into the file.
    written = 0;
    while (written < size) {
        const ssize_t count = ::write(descriptor, next + written, size - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return ENOSPC;
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

std::string cannot_write(const std::string& path, int error_number) {
    return "cannot write " + path + ": " + std::strerror(error_number);
}

}  // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    if (written_through(path_)) {
        written_path_ = path_;
    } else {
        // A new file of our own: a stale temporary (or a link put in its place) goes first.
        written_path_ = path_ + ".part";
        ::unlink(written_path_.c_str());
        // Should the name be taken again after the unlink, open fails instead of writing into what
        // is there.
        flags |= O_EXCL;
    }
    descriptor_ = ::open(written_path_.c_str(), flags, file_mode);
    if (descriptor_ < 0) throw std::runtime_error(cannot_write(path_, errno));
}

WholeFile::~WholeFile() {
    // An open descriptor means that commit() did not get as far as closing it; the temporary is
    // then dropped and the target left alone.
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    if (written_path_ != path_) ::unlink(written_path_.c_str());
}

bool WholeFile::try_write(const void* bytes, std::size_t size) {
    // After one failure nothing more is written, since later bytes would follow a gap.
    if (!failure_.empty()) return false;
    std::size_t written = 0;
    if (const int error = write_all(descriptor_, bytes, size, written)) {
        failure_ = std::strerror(error);
        return false;
    }
    return true;
}

void WholeFile::write(const void* bytes, std::size_t size) {
    if (!try_write(bytes, size)) fail();
}

void WholeFile::commit() {
    if (!failure_.empty()) fail();
    const int descriptor = descriptor_;
    // Cleared before the close, so that the destructor does not close the same number again when
    // this throws.
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        // Saved first, as unlink may change errno.
        const int error = errno;
        if (written_path_ != path_) ::unlink(written_path_.c_str());
        throw std::runtime_error(cannot_write(path_, error));
    }
    // The temporary lies in the target's own directory, so rename stays on one file system and
    // replaces the old file in a single step.
    if (written_path_ != path_ && std::rename(written_path_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(written_path_.c_str());
        throw std::runtime_error(cannot_write(path_, error));
    }
}

void WholeFile::fail(const std::string& reason) const {
    // A failure met while writing goes before the caller's reason, which counts only when there
    // was none.
    const std::string why = !failure_.empty() ? failure_ : reason;
    throw std::runtime_error("cannot write " + path_ + (why.empty() ? "" : ": " + why));
}

GrowingFile::GrowingFile(std::string path) : path_(std::move(path)) {}

GrowingFile::~GrowingFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool GrowingFile::open() {
    if (descriptor_ >= 0) return true;
    // An open that failed is not tried again.
    if (!failure_.empty()) return false;
    // A regular file there is replaced by a new one, as a WholeFile's is.
    if (!written_through(path_)) ::unlink(path_.c_str());
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, file_mode);
    if (descriptor_ < 0) note_failure(errno);
    return descriptor_ >= 0;
}

void GrowingFile::note_failure(int error_number) {
    // Only the first failure is kept; those after it are often just its consequences.
    if (failure_.empty()) failure_ = cannot_write(path_, error_number);
}

bool GrowingFile::append(const void* bytes, std::size_t size) {
    if (!failure_.empty() || !open()) return false;
    std::size_t written = 0;
    const int error = write_all(descriptor_, bytes, size, written);
    // Bytes that got in before a failure count as well, so size_ matches what was appended.
    size_ += written;
    if (error) note_failure(error);
    return error == 0;
}

bool GrowingFile::write_at(std::uint64_t offset, const void* bytes, std::size_t size) {
    if (descriptor_ < 0) return false;
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    std::size_t written = 0;
    while (written < size) {
        // pwrite leaves the file position alone, so the next append still goes to the end. size_
        // is not changed either: the range is meant to lie within what was already appended.
        const ssize_t count = ::pwrite(descriptor_, next + written, size - written, static_cast<off_t>(offset + written));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            note_failure(count < 0 ? errno : ENOSPC);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

bool GrowingFile::truncate(std::uint64_t size) {
    // Only shortens. A size past the end is refused without being noted as a failure.
    if (descriptor_ < 0 || size > size_) return false;
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) {
        note_failure(errno);
        return false;
    }
    // Appends go on at the end, now the new one.
    if (::lseek(descriptor_, static_cast<off_t>(size), SEEK_SET) < 0) {
        note_failure(errno);
        return false;
    }
    size_ = size;
    return true;
}

void GrowingFile::close() {
    // Makes the file even when nothing was appended, so an empty one is left. For the same reason
    // this comes last: an append after it would start the file afresh.
    open();
    if (descriptor_ >= 0) {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0) note_failure(errno);
    }
    if (!failure_.empty()) throw std::runtime_error(failure_);
}

void write_file(const std::string& path, const void* bytes, std::size_t size) {
    WholeFile file(path);
    file.write(bytes, size);
    file.commit();
}

void write_file(const std::string& path, const std::string& text) { write_file(path, text.data(), text.size()); }

std::string sortable_number(std::size_t number) {
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%03zu", number);
    // One x for each digit past three. An x sorts after the digits, so names stay in number order:
    // 7 gives 007, 999 stays 999, and 1000 gives x1000, which comes after it.
    return std::string(static_cast<std::size_t>(length > 3 ? length - 3 : 0), 'x') + digits;
}

std::size_t sortable_number_length(const std::string& name) {
    std::size_t marks = 0;
    while (marks < name.size() && name[marks] == 'x') ++marks;
    std::size_t digits = 0;
    while (marks + digits < name.size() && name[marks + digits] >= '0' && name[marks + digits] <= '9') ++digits;
    // Accepts just the form sortable_number() makes, three digits plus one for each x: x1000-key
    // gives 5 and 007-key gives 3, while 1000-key and x100-key give 0.
    return digits == marks + 3 ? marks + digits : 0;
}

}  // namespace pc
