#include "frontends/capture/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace pc {

std::FILE* open_output_file(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
    return std::fopen(path.c_str(), "wb");
}

std::string sortable_number(std::size_t number) {
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%03zu", number);
    return std::string(static_cast<std::size_t>(length > 3 ? length - 3 : 0), 'x') + digits;
}

std::size_t sortable_number_length(const std::string& name) {
    std::size_t marks = 0;
    while (marks < name.size() && name[marks] == 'x') ++marks;
    std::size_t digits = 0;
    while (marks + digits < name.size() && name[marks + digits] >= '0' && name[marks + digits] <= '9') ++digits;
    return digits == marks + 3 ? marks + digits : 0;
}

}  // namespace pc
