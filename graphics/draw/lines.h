// lines.h - lines and boxes, and the two internal routines the fills and
// characters build on.
//
// Points are given row first. Nothing here clips: every point must lie on the
// screen (rows 0-199, columns 0-319). Every pixel goes through write_pixel or
// plot, so it replaces what was there.
//
//   draw_line(r1, c1, r2, c2, colour)         both end points included
//   draw_filled_box(r1, c1, r2, c2, colour)   corners in any order
//   draw_rectangle / draw_bordered_box / draw_double_box  outlines (+ interiors)
//   trace_line(r1, c1, r2, c2)                internal: in DrawState.current_colour
//   fill_rows()                               internal: the block DrawState's span fields give
#pragma once

#include <cstdint>

void draw_line(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2, std::int16_t colour);
void draw_filled_box(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t colour);
void draw_rectangle(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                    std::int16_t colour);
void draw_bordered_box(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                       std::int16_t border, std::int16_t interior);
void draw_double_box(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t border, std::int16_t interior);

void trace_line(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2);
void fill_rows();
