// output_folder.h - the folder a capture goes to, held for the whole run.
//
//   OutputFolder folder("out/cgademo");  // made, checked writable, locked; or throws
//   folder.check();                      // throws once it was removed or replaced
//
// The lock (flock on the folder itself) keeps two runs from mixing their
// files in one folder: the second is refused, saying the folder is in use.
// It goes with the process, however that ends.
#pragma once

#include <sys/types.h>

#include <string>

namespace pc {

class OutputFolder {
public:
    // Creates the folder (and its parents), checks that a file can be made
    // in it and takes its lock; throws std::runtime_error with a one-line
    // reason otherwise.
    explicit OutputFolder(std::string path);
    ~OutputFolder();
    OutputFolder(OutputFolder&& other) noexcept;
    OutputFolder& operator=(OutputFolder&&) = delete;
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::string& path() const { return path_; }

    // Throws std::runtime_error if the folder was removed, or another put in
    // its place, since it was opened: what goes there now is not this run's.
    void check() const;

private:
    std::string path_;
    int descriptor_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace pc
