// video_state.h - the video BIOS's mode, columns, page and cursor, kept and changed.
//
// The three video variables hold what the last get_video_state (or
// select_video_mode) found; zero before either has run. Every operation goes
// through the general software-interrupt service, and those that return a
// value return the carry flag the service reports (the video BIOS does not
// define it), except set_active_page's -1 for a page it rejects.
//
//   select_video_mode(4);            // video_mode 4, video_columns 40
//   set_active_page(1);              // -1: mode 4 has one page
#pragma once

#include <cstdint>

extern std::int16_t video_page;     // the active display page
extern std::int16_t video_columns;  // text columns
extern std::int16_t video_mode;     // the BIOS video mode

// Display pages set_active_page allows in each BIOS mode 0 to 16; 0 or less
// means the page is not checked in that mode.
extern const std::int16_t video_page_counts[17];

// int 10h AH=0Fh: sets video_mode (AL), video_columns (AH) and video_page (BH).
void get_video_state();

// int 10h AH=00h with the low byte of `mode`, then get_video_state; returns
// the carry of the mode set.
std::int16_t select_video_mode(std::int16_t mode);

// int 10h AH=05h, after checking `page` against the count for video_mode (as
// last stored, not asked again); -1 and no BIOS call when it is out of range.
std::int16_t set_active_page(std::int16_t page);

// int 10h AH=03h for `page`: stores the row (DH) and column (DL).
std::int16_t get_cursor_pos(std::int16_t* row, std::int16_t* column, std::int16_t page);

// int 10h AH=02h: moves the cursor of page AND 7.
std::int16_t set_cursor_pos(std::int16_t row, std::int16_t column, std::int16_t page);

// int 10h AH=03h for `page`: stores the cursor's start line (CH) and end line
// (CL) as the BIOS gives them, the pair int 10h AH=01h takes to restore the
// shape (bit 5 of the start line set means the cursor is hidden).
std::int16_t get_cursor_shape(std::int16_t* start_line, std::int16_t* end_line, std::int16_t page);
