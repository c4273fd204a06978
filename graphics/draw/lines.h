// lines.h - lines and boxes.
//
// Points are given row first. Nothing here clips: every point must lie on the
// screen (rows 0-199, columns 0-319). Every pixel goes through write_pixel or
// plot, so it replaces what was there.
//
//   draw_line(r1, c1, r2, c2, colour)         both end points included
//   draw_filled_box(r1, c1, r2, c2, colour)   corners in any order
//   draw_rectangle / draw_bordered_box / draw_double_box  outlines (+ interiors)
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
