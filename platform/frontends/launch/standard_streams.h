// standard_streams.h - standard input, output and error as a run finds them.
//
// A descriptor 0, 1 or 2 that the run was started without would go to the
// first file the run opens, and the console text with it. Each closed one
// is taken by /dev/null opened for reading only: nothing can land in a
// capture file, and a write to a closed standard output fails, as it should,
// and is reported.
#pragma once

namespace pc {

// Takes the closed ones; returns whether standard output was closed.
bool take_closed_standard_descriptors();

}  // namespace pc
