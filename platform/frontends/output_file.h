// output_file.h - opening a capture file for writing.
#pragma once

#include <cstdio>
#include <string>

namespace pc {

// Opens `path` for writing in binary, as fopen(path, "wb") does. A regular
// file already there is unlinked first and written anew: on ext4 that is
// much quicker than truncating and overwriting a large file in place, and a
// reader still holding the old file keeps it whole. Anything else there (a
// link, a device) is written through, as fopen would. Null on failure, with
// errno set.
std::FILE* open_output_file(const std::string& path);

}  // namespace pc
