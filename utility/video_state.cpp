/*
 * Reads and changes the video mode, display page and cursor, with each request going through
 * video_call to interrupt 10h. Only get_video_state assigns the three shared variables.
 * set_active_page relies on video_mode to choose its page limit, so the stored mode must be
 * current. After a page change, video_page keeps its old value until get_video_state runs again.
 */
#include "utility/video_state.h"

#include "pc/pc.h"

std::int16_t video_page = 0;
std::int16_t video_columns = 0;
std::int16_t video_mode = 0;

//                                          mode: 0  1  2  3  4  5  6  7  8  9  10  11  12 13 14 15 16
const std::int16_t video_page_counts[17] = {8, 8, 4, 4, 1, 1, 1, 1, 0, 0, 0, -1, -1, 8, 4, 1, 1};

namespace {

// Takes the registers by value, so setting AH leaves the caller's copy alone; AL and the other
// inputs pass through as given.
pc::Registers video_call(std::uint8_t function, pc::Registers in = {}) {
    pc::Registers out;
    in.ax.set_h(function);
    pc::int86(0x10, in, out);
    return out;
}

std::uint8_t low_byte(std::int16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

void get_video_state() {
    const pc::Registers out = video_call(0x0F);
    video_mode = out.ax.l();
    video_columns = out.ax.h();
    video_page = out.bx.h();
}

std::int16_t select_video_mode(std::int16_t mode) {
    pc::Registers in;
    in.ax.set_l(low_byte(mode));
    const pc::Registers out = video_call(0x00, in);
    // Refreshes the variables so that set_active_page checks against the new mode; the carry
    // returned still comes from the mode set above.
    get_video_state();
    return static_cast<std::int16_t>(out.carry);
}

std::int16_t set_active_page(std::int16_t page) {
    // A mode beyond the table has no page count: like the modes whose count
    // is 0 or less, its pages are left for the BIOS to judge.
    const std::uint16_t mode = static_cast<std::uint16_t>(video_mode);
    // The unsigned copy turns a negative mode into a number above 16, so one comparison guards
    // both ends of the table.
    const std::int16_t pages = mode < 17 ? video_page_counts[mode] : 0;
    // In mode 3 the count is 4, so pages 0 to 3 pass and 4 gives -1.
    if (pages > 0 && (page < 0 || page >= pages)) return -1;
    pc::Registers in;
    in.ax.set_l(low_byte(page));
    return static_cast<std::int16_t>(video_call(0x05, in).carry);
}

std::int16_t get_cursor_pos(std::int16_t* row, std::int16_t* column, std::int16_t page) {
    pc::Registers in;
    in.bx.set_h(low_byte(page));
    const pc::Registers out = video_call(0x03, in);
    *row = out.dx.h();
    *column = out.dx.l();
    return static_cast<std::int16_t>(out.carry);
}

std::int16_t set_cursor_pos(std::int16_t row, std::int16_t column, std::int16_t page) {
    pc::Registers in;
    in.dx.set_h(low_byte(row));
    in.dx.set_l(low_byte(column));
    // Keeps the page within 0 to 7, so 9 becomes 1.
    in.bx.set_h(static_cast<std::uint8_t>(page & 7));
    return static_cast<std::int16_t>(video_call(0x02, in).carry);
}

std::int16_t get_cursor_shape(std::int16_t* start_line, std::int16_t* end_line, std::int16_t page) {
    pc::Registers in;
    in.bx.set_h(low_byte(page));
    // The same BIOS call as in get_cursor_pos, which takes the position from DX; the shape comes
    // back in CX.
    const pc::Registers out = video_call(0x03, in);
    *start_line = out.cx.h();
    *end_line = out.cx.l();
    return static_cast<std::int16_t>(out.carry);
}
