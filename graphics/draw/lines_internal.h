// lines_internal.h - the two routines under lines.h that the fills and the
// characters build on. Both draw in DrawState.current_colour.
//
//   trace_line(r1, c1, r2, c2)   the line between the points, both ends included
//   fill_rows()                  the block DrawState's span fields give
#pragma once

#include <cstdint>

void trace_line(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2);
void fill_rows();
