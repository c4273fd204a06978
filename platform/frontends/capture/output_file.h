// output_file.h - the two ways a capture file is written: whole, or as the run goes.
//
//   WholeFile png("out/001-key.png");     // bytes go to out/001-key.png.part
//   png.write(bytes, size);               // throws "cannot write out/001-key.png: ..."
//   png.commit();                         // renamed into place, complete
//   // destroyed uncommitted: the .part is removed, the name never appears
//
//   GrowingFile sound("out/sound.wav");   // written in place, so a killed run keeps it
//   sound.append(bytes, size);            // false once a write failed (failure() says why)
//   sound.write_at(0, header, 44);        // rewrites bytes already there (needs no space)
//   sound.close();                        // throws the first failure
//
// Both open with close-on-exec. A regular file already at the name is
// replaced: the new one is a new file, so a reader still holding the old
// one keeps it whole. Anything else there (a link, a device) is written
// through, as fopen would: a user's link or /dev/null is the user's choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

class WholeFile {
public:
    // Throws std::runtime_error ("cannot write PATH: reason") if it cannot be created.
    explicit WholeFile(std::string path);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Throws as the constructor does.
    void write(const void* bytes, std::size_t size);
    // For writers that cannot throw through their callers (libpng's callbacks):
    // false on failure, with the reason kept for fail().
    bool try_write(const void* bytes, std::size_t size);
    // Puts the file in place under its name. Throws on failure (the kept
    // reason of a failed try_write first); the temporary is then removed.
    void commit();
    [[noreturn]] void fail(const std::string& reason = {}) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string written_path_;  // path_ + ".part", or path_ itself when writing through
    int descriptor_ = -1;
    std::string failure_;
};

class GrowingFile {
public:
    // Opens (and creates) the file at the first append; a failure to open
    // counts as the first write failure.
    explicit GrowingFile(std::string path);
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    // Appends all of `bytes` or returns false; after a failure nothing more
    // is written. size() counts the bytes that did reach the file.
    bool append(const void* bytes, std::size_t size);
    // Overwrites bytes at `offset` (below size()); false on failure.
    bool write_at(std::uint64_t offset, const void* bytes, std::size_t size);
    // Cuts the file back to `size` bytes (a half-written tail after a failure).
    bool truncate(std::uint64_t size);
    // Creates the file if nothing came, closes it; throws the first failure
    // ("cannot write PATH: reason").
    void close();

    std::uint64_t size() const { return size_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }  // "cannot write PATH: reason"
    const std::string& path() const { return path_; }

private:
    bool open();
    void note_failure(int error_number);

    std::string path_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
    std::string failure_;
};

// Writes `bytes` to `path` whole (WholeFile), or throws.
void write_file(const std::string& path, const void* bytes, std::size_t size);
void write_file(const std::string& path, const std::string& text);

// A number for a file name that sorts as the numbers do: three digits up to
// 999 (001, 002, ...), then one "x" for each digit beyond three (x1000 ...
// x9999, xx10000 ...), so that a listing keeps the files in order however
// many there are.
std::string sortable_number(std::size_t number);

// The length of the sortable number `name` starts with, or 0.
std::size_t sortable_number_length(const std::string& name);

}  // namespace pc
