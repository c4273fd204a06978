/*
 * Wraps the video BIOS, interrupt 10h, in plain functions. Arguments are cut to bytes and loaded
 * into a register set, which video_bios completes with the function number before raising the
 * interrupt. Only the cursor and light-pen readers use the registers that come back.
 */
#include "graphics/display/video_services.h"

#include "pc/pc.h"

namespace {

// Keeps the low eight bits: -1 becomes 255 and 256 becomes 0.
std::uint8_t low_byte(std::int16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

pc::Registers video_bios(std::uint8_t function, pc::Registers in) {
    // AH selects the BIOS function; AL stays as the caller loaded it.
    in.ax.set_h(function);
    pc::Registers out;
    pc::int86(0x10, in, out);
    return out;
}

}  // namespace

void set_video_mode(std::int16_t mode) {
    pc::Registers in;
    in.ax.set_l(low_byte(mode));
    video_bios(0x00, in);
}

void set_cursor_shape(std::int16_t start_line, std::int16_t end_line) {
    pc::Registers in;
    in.cx.set_h(low_byte(start_line));
    in.cx.set_l(low_byte(end_line));
    video_bios(0x01, in);
}

void set_cursor(std::int16_t row, std::int16_t column) {
    pc::Registers in;
    in.bx.set_h(0);
    in.dx.set_h(low_byte(row));
    in.dx.set_l(low_byte(column));
    video_bios(0x02, in);
}

void get_cursor(std::int16_t* row, std::int16_t* column) {
    pc::Registers in;
    in.bx.set_h(0);
    const pc::Registers out = video_bios(0x03, in);
    *row = out.dx.h();
    *column = out.dx.l();
}

std::int16_t read_light_pen(std::int16_t* char_row, std::int16_t* char_column, std::int16_t* pixel_row,
                            std::int16_t* pixel_column) {
    const pc::Registers out = video_bios(0x04, pc::Registers{});
    *char_row = out.dx.h();
    *char_column = out.dx.l();
    *pixel_row = out.cx.h();
    *pixel_column = static_cast<std::int16_t>(out.bx.x);
    // The whole of AX is returned; the pen's trigger flag is its high byte.
    return static_cast<std::int16_t>(out.ax.x);
}

void write_char_attr(std::int16_t character, std::int16_t attribute, std::int16_t exclusive_or) {
    pc::Registers in;
    in.ax.set_l(low_byte(character));
    in.bx.set_h(0);
    // In graphics modes bit 7 makes the BIOS exclusive-or the character onto the screen: attribute
    // 3 becomes 0x83.
    in.bx.set_l(static_cast<std::uint8_t>(low_byte(attribute) | (exclusive_or != 0 ? 0x80 : 0x00)));
    // CX is a repeat count, so one cell is written; the cursor does not move.
    in.cx.x = 1;
    video_bios(0x09, in);
}

void write_char(std::int16_t character, std::int16_t colour) {
    pc::Registers in;
    in.ax.set_l(low_byte(character));
    in.bx.set_h(0);
    in.bx.set_l(low_byte(colour));
    in.cx.x = 1;
    video_bios(0x0A, in);
}

void set_background(std::int16_t colour) {
    pc::Registers in;
    // BH 0 selects the background or border colour; 1 would select the palette.
    in.bx.set_h(0);
    in.bx.set_l(low_byte(colour));
    video_bios(0x0B, in);
}

void write_teletype(std::int16_t character, std::int16_t colour) {
    pc::Registers in;
    in.ax.set_l(low_byte(character));
    in.bx.set_h(0);
    in.bx.set_l(low_byte(colour));
    // Unlike the two character writers above, teletype output advances the cursor.
    video_bios(0x0E, in);
}

void set_palette_register(std::int16_t palette_register, std::int16_t value) {
    pc::Registers in;
    // Subfunction 0 sets a single register, its number in BL and its value in BH.
    in.ax.set_l(0x00);
    in.bx.set_l(low_byte(palette_register));
    in.bx.set_h(low_byte(value));
    video_bios(0x10, in);
}
