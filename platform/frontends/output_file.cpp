/*
 * Opens an output file afresh; lstat looks at a link itself, so links are not unlinked.
 */
#include "frontends/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pc {

std::FILE* open_output_file(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
    return std::fopen(path.c_str(), "wb");
}

}  // namespace pc
