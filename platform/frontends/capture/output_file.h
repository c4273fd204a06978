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

// A number for a file name that sorts as the numbers do: three digits up to
// 999 (001, 002, ...), then one "x" for each digit beyond three (x1000 ...
// x9999, xx10000 ...), so that a listing keeps the files in order however
// many there are.
std::string sortable_number(std::size_t number);

// The length of the sortable number `name` starts with, or 0.
std::size_t sortable_number_length(const std::string& name);

}  // namespace pc
