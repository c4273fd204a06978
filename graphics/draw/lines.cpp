// Lines, filled blocks and outlined boxes.
//
// trace_line is the one line tracer: an integer error term that steps the
// minor coordinate only when it has gathered a whole major span, so the first
// minor step comes late and the last one lands on the far end point. It is
// traced from the end with the smaller column (compared unsigned), one
// write_pixel per point. fill_rows paints a block as one traced line per row.
#include "graphics/draw/lines.h"
#include "graphics/draw/lines_internal.h"

#include <cstdint>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"

void trace_line(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2) {
    std::uint16_t error = 0;
    if (static_cast<std::uint16_t>(col1) > static_cast<std::uint16_t>(col2)) {
        const std::int16_t row = row1, col = col1;
        row1 = row2;
        col1 = col2;
        row2 = row;
        col2 = col;
    }
    DrawState.col_span = static_cast<std::uint16_t>(col2 - col1);
    std::int16_t rows = static_cast<std::int16_t>(row2 - row1);
    DrawState.row_step = 1;
    if (rows < 0) {
        DrawState.row_step = -1;
        rows = static_cast<std::int16_t>(-rows);
    }
    const std::uint16_t row_span = static_cast<std::uint16_t>(rows);
    const std::uint16_t col_span = DrawState.col_span;

    std::int16_t r = row1, c = col1;
    write_pixel(r, c);
    if (static_cast<std::int16_t>(col_span) <= rows) {
        // Along the rows (the exact diagonal included).
        for (std::uint16_t i = 0; i < row_span; ++i) {
            r = static_cast<std::int16_t>(r + DrawState.row_step);
            error = static_cast<std::uint16_t>(error + col_span);
            if (error >= row_span) {
                error = static_cast<std::uint16_t>(error - row_span);
                c = static_cast<std::int16_t>(c + 1);
            }
            write_pixel(r, c);
        }
    } else {
        // Along the columns.
        for (std::uint16_t i = 0; i < col_span; ++i) {
            c = static_cast<std::int16_t>(c + 1);
            error = static_cast<std::uint16_t>(error + row_span);
            if (error >= col_span) {
                error = static_cast<std::uint16_t>(error - col_span);
                r = static_cast<std::int16_t>(r + DrawState.row_step);
            }
            write_pixel(r, c);
        }
    }
}

void draw_line(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2, std::int16_t colour) {
    DrawState.current_colour = static_cast<std::uint16_t>(colour);
    DrawState.col_from = col1;
    DrawState.row_from = row1;
    DrawState.col_to = col2;
    DrawState.row_to = row2;
    trace_line(row1, col1, row2, col2);
}

void fill_rows() {
    std::int16_t top = DrawState.row_from;
    std::uint16_t rows = static_cast<std::uint16_t>(DrawState.row_to - DrawState.row_from);
    if (static_cast<std::uint16_t>(DrawState.row_to) < static_cast<std::uint16_t>(DrawState.row_from)) {
        top = DrawState.row_to;
        rows = static_cast<std::uint16_t>(DrawState.row_from - DrawState.row_to);
    }
    // rows + 1 rows, counted in 32 bits so that a full 65536-row block cannot wrap to none.
    const std::uint32_t count = static_cast<std::uint32_t>(rows) + 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int16_t row = static_cast<std::int16_t>(top + static_cast<std::int16_t>(i));
        trace_line(row, DrawState.col_from, row, DrawState.col_to);
    }
}

void draw_filled_box(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t colour) {
    DrawState.row_from = row1;
    DrawState.col_from = col1;
    DrawState.row_to = row2;
    DrawState.col_to = col2;
    DrawState.current_colour = static_cast<std::uint16_t>(colour) & 0xFFu;
    fill_rows();
}

void draw_rectangle(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                    std::int16_t colour) {
    draw_line(row1, col1, row2, col1, colour);
    draw_line(row2, col1, row2, col2, colour);
    draw_line(row2, col2, row1, col2, colour);
    draw_line(row1, col2, row1, col1, colour);
}

namespace {

// Plots every pixel strictly inside the rectangle shrunk by `inset` on each
// side, column by column, each column top to bottom.
void plot_interior(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2, std::int16_t inset,
                   std::int16_t colour) {
    const std::int16_t col_end = static_cast<std::int16_t>(col2 - (inset - 1));
    const std::int16_t row_end = static_cast<std::int16_t>(row2 - (inset - 1));
    for (std::int16_t c = static_cast<std::int16_t>(col1 + inset); c < col_end; c = static_cast<std::int16_t>(c + 1)) {
        for (std::int16_t r = static_cast<std::int16_t>(row1 + inset); r < row_end;
             r = static_cast<std::int16_t>(r + 1)) {
            plot(r, c, colour);
        }
    }
}

}  // namespace

void draw_bordered_box(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                       std::int16_t border, std::int16_t interior) {
    draw_rectangle(row1, col1, row2, col2, border);
    plot_interior(row1, col1, row2, col2, 1, interior);
}

void draw_double_box(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t border, std::int16_t interior) {
    const std::int16_t r1 = static_cast<std::int16_t>(row1 + 1), c1 = static_cast<std::int16_t>(col1 + 1);
    const std::int16_t r2 = static_cast<std::int16_t>(row2 - 1), c2 = static_cast<std::int16_t>(col2 - 1);
    draw_line(row1, col1, row2, col1, border);
    draw_line(r1, c1, r2, c1, border);
    draw_line(row2, col1, row2, col2, border);
    draw_line(r2, c1, r2, c2, border);
    draw_line(row2, col2, row1, col2, border);
    draw_line(r2, c2, r1, c2, border);
    draw_line(row1, col2, row1, col1, border);
    draw_line(r1, c2, r1, c1, border);
    plot_interior(row1, col1, row2, col2, 2, interior);
}
