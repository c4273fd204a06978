// The video BIOS, interrupt 10h: modes, cursor, characters, dots, colours.
//
// Its state is the BIOS data area's (40:49h-66h): every service reads the
// mode, cursor and colour-select shadow from there and writes them back, so a
// program that pokes them steers the BIOS as on the PC.
//
// Characters in the graphics modes are drawn from the 8x8 graphics character
// set: codes 0-127 from the ROM at F000:FA6Eh, codes 128-255 from the table
// that interrupt vector 1Fh points to. Cell addresses are formed in 16 bits
// as the PC's BIOS forms them and then masked into the video buffer, so a
// cursor outside the grid draws where the adapter would put it and nowhere else.
#include <cstdint>

#include "machine/cycle_costs.h"
#include "machine/machine.h"
#include "tables/video_modes.h"

namespace pc {

namespace {

constexpr std::uint8_t text_rows = 25;
constexpr std::uint8_t blank_attribute = 0x07;

ModeInfo current_mode(const Machine& machine) {
    ModeInfo info{};
    if (!mode_info(machine.video.kind(), machine.bios_data.video_mode(), info)) {
        info = {ModeKind::text, 80, 0x1000, 4};
    }
    return info;
}

// The eight glyph bytes of a character of the graphics character set.
void glyph_of(Machine& machine, std::uint8_t code, std::uint8_t glyph[8]) {
    std::uint32_t base;
    if (code < 128) {
        base = 0xFFA6E + code * 8u;
    } else {
        const std::uint32_t offset = machine.read_memory(0x7C) | (std::uint32_t{machine.read_memory(0x7D)} << 8);
        const std::uint32_t segment = machine.read_memory(0x7E) | (std::uint32_t{machine.read_memory(0x7F)} << 8);
        base = (segment << 4) + offset + (code - 128u) * 8u;
    }
    for (std::uint32_t row = 0; row < 8; ++row) glyph[row] = machine.read_memory(base + row);
}

// Spreads the eight dots of a glyph row over 16 bits, two bits a dot.
std::uint16_t two_bits_per_dot(std::uint8_t dots, std::uint8_t colour) {
    std::uint16_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = static_cast<std::uint16_t>(bits << 2);
        if (dots & (1 << i)) bits |= colour & 3;
    }
    return bits;
}

void combine(VideoAdapter& video, std::uint32_t offset, std::uint8_t value, bool exclusive_or) {
    video.write(offset, exclusive_or ? static_cast<std::uint8_t>(video.read(offset) ^ value) : value);
}

// One character into the graphics screen at a text cell, colour in `colour`
// (bit 7: combine by exclusive-or, else replace the whole cell).
void draw_graphics_character(Machine& machine, const ModeInfo& mode, std::uint8_t row,
                             std::uint8_t column, std::uint8_t code, std::uint8_t colour) {
    std::uint8_t glyph[8];
    glyph_of(machine, code, glyph);
    const bool exclusive_or = (colour & 0x80) != 0;
    VideoAdapter& video = machine.video;
    machine.clock.advance(cost::bios_graphics_character);
    switch (mode.kind) {
        case ModeKind::graphics_4_colour: {
            const std::uint16_t cell = static_cast<std::uint16_t>(row * 320 + column * 2);
            for (int i = 0; i < 8; ++i) {
                const std::uint16_t offset =
                    static_cast<std::uint16_t>(cell + (i / 2) * 80 + (i % 2) * 0x2000);
                const std::uint16_t bits = two_bits_per_dot(glyph[i], colour);
                combine(video, offset, static_cast<std::uint8_t>(bits >> 8), exclusive_or);
                combine(video, static_cast<std::uint16_t>(offset + 1),
                        static_cast<std::uint8_t>(bits & 0xFF), exclusive_or);
            }
            break;
        }
        case ModeKind::graphics_2_colour: {
            const std::uint16_t cell = static_cast<std::uint16_t>(row * 320 + column);
            for (int i = 0; i < 8; ++i) {
                const std::uint16_t offset =
                    static_cast<std::uint16_t>(cell + (i / 2) * 80 + (i % 2) * 0x2000);
                const std::uint8_t dots = (colour & 1) ? glyph[i] : 0;
                combine(video, offset, dots, exclusive_or);
            }
            break;
        }
        case ModeKind::graphics_16_colour: {
            // Four banks of 160-byte lines; a character row is two lines of each bank.
            const std::uint16_t cell = static_cast<std::uint16_t>(row * 320 + column * 4);
            const std::uint8_t nibble = colour & 0x0F;
            for (int i = 0; i < 8; ++i) {
                const std::uint16_t offset =
                    static_cast<std::uint16_t>(cell + (i / 4) * 160 + (i % 4) * 0x2000);
                for (int pair = 0; pair < 4; ++pair) {
                    const bool left = glyph[i] & (0x80 >> (pair * 2));
                    const bool right = glyph[i] & (0x40 >> (pair * 2));
                    const std::uint8_t value =
                        static_cast<std::uint8_t>((left ? nibble << 4 : 0) | (right ? nibble : 0));
                    combine(video, static_cast<std::uint16_t>(offset + pair), value, exclusive_or);
                }
            }
            break;
        }
        case ModeKind::text: break;
    }
}

// Where a dot lives in a graphics mode: its byte in the video buffer, and
// the shift and mask of its bits there. The row is DL, the column CX, as
// the BIOS takes them; the offset is formed in 16 bits and masked into the
// buffer like every other access. False in the text modes.
struct DotPlace {
    std::uint16_t offset;
    std::uint8_t shift, mask;
};

bool dot_place(const ModeInfo& mode, std::uint16_t row_register, std::uint16_t column, DotPlace& place) {
    const auto row = static_cast<std::uint16_t>(row_register & 0xFF);
    switch (mode.kind) {
        case ModeKind::graphics_4_colour:
            place = {static_cast<std::uint16_t>((row >> 1) * 80 + (row & 1) * 0x2000 + (column >> 2)),
                     static_cast<std::uint8_t>((3 - (column & 3)) * 2), 0x03};
            return true;
        case ModeKind::graphics_2_colour:
            place = {static_cast<std::uint16_t>((row >> 1) * 80 + (row & 1) * 0x2000 + (column >> 3)),
                     static_cast<std::uint8_t>(7 - (column & 7)), 0x01};
            return true;
        case ModeKind::graphics_16_colour:
            place = {static_cast<std::uint16_t>((row >> 2) * 160 + (row & 3) * 0x2000 + (column >> 1)),
                     static_cast<std::uint8_t>((column & 1) ? 0 : 4), 0x0F};
            return true;
        case ModeKind::text: break;
    }
    return false;
}

// AH=0Ch: the colour in AL's low bits; AL bit 7 combines it with the dot by
// exclusive-or.
void write_dot(Machine& machine, std::uint16_t row, std::uint16_t column, std::uint8_t colour) {
    DotPlace place{};
    if (!dot_place(current_mode(machine), row, column, place)) return;
    machine.clock.advance(cost::bios_dot);
    VideoAdapter& video = machine.video;
    const auto bits = static_cast<std::uint8_t>((colour & place.mask) << place.shift);
    const std::uint8_t old = video.read(place.offset);
    video.write(place.offset, (colour & 0x80) ? static_cast<std::uint8_t>(old ^ bits)
                                              : static_cast<std::uint8_t>((old & ~(place.mask << place.shift)) | bits));
}

// AH=0Dh: the dot's colour, for AL.
bool read_dot(Machine& machine, std::uint16_t row, std::uint16_t column, std::uint8_t& colour) {
    DotPlace place{};
    if (!dot_place(current_mode(machine), row, column, place)) return false;
    machine.clock.advance(cost::bios_dot);
    colour = static_cast<std::uint8_t>((machine.video.read(place.offset) >> place.shift) & place.mask);
    return true;
}

std::uint16_t text_cell_offset(const ModeInfo& mode, std::uint8_t page, std::uint8_t row,
                               std::uint8_t column) {
    return static_cast<std::uint16_t>(page * mode.page_size + (row * mode.columns + column) * 2);
}

// Writes `count` characters from the cursor of `page` without moving it.
void write_characters(Machine& machine, std::uint8_t code, std::uint8_t attribute,
                      std::uint8_t page, std::uint16_t count, bool with_attribute) {
    const ModeInfo mode = current_mode(machine);
    const BiosData& bios = machine.bios_data;
    if (is_graphics(mode.kind)) page = 0;
    page &= 7;
    const std::uint8_t row = bios.cursor_row(page);
    const std::uint8_t column = bios.cursor_column(page);
    for (std::uint32_t i = 0; i < (count == 0 ? 0x10000u : count); ++i) {
        const std::uint8_t cell_column = static_cast<std::uint8_t>(column + i);
        if (is_graphics(mode.kind)) {
            draw_graphics_character(machine, mode, row, cell_column, code, attribute);
        } else {
            machine.clock.advance(cost::bios_text_character);
            const std::uint16_t offset = text_cell_offset(mode, page, row, cell_column);
            machine.video.write(offset, code);
            if (with_attribute) machine.video.write(offset + 1u, attribute);
        }
    }
}

// Moves the screen up one text line; the new bottom line is blank.
void scroll_up(Machine& machine, const ModeInfo& mode, std::uint8_t page, std::uint8_t fill_attribute) {
    VideoAdapter& video = machine.video;
    switch (mode.kind) {
        case ModeKind::text: {
            const std::uint16_t start = static_cast<std::uint16_t>(page * mode.page_size);
            const std::uint16_t line = static_cast<std::uint16_t>(mode.columns * 2);
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(line) * (text_rows - 1); ++i) {
                video.write(start + i, video.read(start + line + i));
            }
            for (std::uint32_t i = 0; i < line; i += 2) {
                video.write(start + line * (text_rows - 1u) + i, ' ');
                video.write(start + line * (text_rows - 1u) + i + 1, fill_attribute);
            }
            break;
        }
        case ModeKind::graphics_4_colour:
        case ModeKind::graphics_2_colour: {
            // 100 lines of 80 bytes in each bank; a text line is 4 lines of each.
            for (std::uint32_t bank = 0; bank < 0x4000; bank += 0x2000) {
                for (std::uint32_t i = 0; i < 96 * 80; ++i) video.write(bank + i, video.read(bank + 320 + i));
                for (std::uint32_t i = 96 * 80; i < 100 * 80; ++i) video.write(bank + i, 0);
            }
            break;
        }
        case ModeKind::graphics_16_colour: {
            // 50 lines of 160 bytes in each of four banks; a text line is 2 of each.
            for (std::uint32_t bank = 0; bank < 0x8000; bank += 0x2000) {
                for (std::uint32_t i = 0; i < 48 * 160; ++i) video.write(bank + i, video.read(bank + 320 + i));
                for (std::uint32_t i = 48 * 160; i < 50 * 160; ++i) video.write(bank + i, 0);
            }
            break;
        }
    }
}

void teletype(Machine& machine, std::uint8_t code, std::uint8_t colour) {
    const ModeInfo mode = current_mode(machine);
    BiosData& bios = machine.bios_data;
    const std::uint8_t page = is_graphics(mode.kind) ? 0 : static_cast<std::uint8_t>(bios.active_page() & 7);
    const std::uint8_t row = bios.cursor_row(page);
    std::uint8_t column = bios.cursor_column(page);
    switch (code) {
        case 0x07: sound_bell(machine); return;
        case 0x0D: bios.set_cursor(page, row, 0); return;
        case 0x08:
            if (column > 0) bios.set_cursor(page, row, static_cast<std::uint8_t>(column - 1));
            return;
        case 0x0A: break;
        default:
            write_characters(machine, code, colour, page, 1, false);
            if (++column < mode.columns) {
                bios.set_cursor(page, row, column);
                return;
            }
            column = 0;
            bios.set_cursor(page, row, column);
            break;
    }
    // Line feed, or a wrap after the last column.
    if (row + 1 < text_rows) {
        bios.set_cursor(page, static_cast<std::uint8_t>(row + 1), column);
        return;
    }
    std::uint8_t fill_attribute = blank_attribute;
    if (!is_graphics(mode.kind)) {
        fill_attribute = machine.video.read(text_cell_offset(mode, page, row, column) + 1u);
    }
    scroll_up(machine, mode, page, fill_attribute);
}

// What the BIOS writes to the mode-select register (3D8h) for each mode: the
// CGA's text width, graphics, colour burst off, video on, 640-dot graphics
// and blink bits; the Tandy's mode 9 is graphics at the high dot rate, video on
// (its sixteen colours come from a register of its own).
std::uint8_t mode_select_value(std::uint8_t mode) {
    constexpr std::uint8_t cga[] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E};
    return mode < sizeof cga ? cga[mode] : 0x0B;
}

void set_mode(Machine& machine, std::uint8_t mode_number) {
    const std::uint8_t mode_only = mode_number & 0x7F;
    ModeInfo mode{};
    if (!mode_info(machine.video.kind(), mode_only, mode)) return;  // no such mode: nothing changes
    if (Frontend* frontend = machine.frontend()) frontend->before_mode_set(machine);
    VideoAdapter& video = machine.video;
    video.mode = mode_only;
    if (is_graphics(mode.kind)) {
        video.clear(0, 0);
    } else {
        video.clear(' ', blank_attribute);
    }
    const std::uint8_t colour_select = mode_only == 6 ? 0x3F : 0x30;
    video.colour_select = colour_select;
    video.mode_control = mode_select_value(mode_only);
    video.display_page = 0;
    video.reset_palette();
    BiosData& bios = machine.bios_data;
    bios.set_byte(bios_data::video_mode, mode_only);
    bios.set_word(bios_data::columns, mode.columns);
    bios.set_word(bios_data::page_size, mode.page_size);
    bios.set_word(bios_data::page_start, 0);
    for (std::uint8_t page = 0; page < 8; ++page) bios.set_cursor(page, 0, 0);
    bios.set_word(bios_data::cursor_shape, 0x0607);
    bios.set_byte(bios_data::active_page, 0);
    bios.set_word(bios_data::crt_port, 0x3D4);
    bios.set_byte(bios_data::mode_select, video.mode_control);
    bios.set_byte(bios_data::colour_select, colour_select);
    if (Frontend* frontend = machine.frontend()) frontend->after_mode_set(machine);
}

}  // namespace

void video_bios_service(Machine& machine, const Registers& in, Registers& out) {
    BiosData& bios = machine.bios_data;
    switch (in.ax.h()) {
        case 0x00: set_mode(machine, in.ax.l()); break;
        case 0x01: bios.set_word(bios_data::cursor_shape, in.cx.x); break;
        case 0x02: bios.set_cursor(in.bx.h(), in.dx.h(), in.dx.l()); break;
        case 0x03:
            out.dx.set_h(bios.cursor_row(in.bx.h()));
            out.dx.set_l(bios.cursor_column(in.bx.h()));
            out.cx.x = bios.word(bios_data::cursor_shape);
            break;
        case 0x04: out.ax.set_h(0); break;  // no light pen attached
        case 0x05: {
            // As the IBM BIOS: no check of the page against the mode. The
            // start is page x 40:4C in 16 bits; the CRT controller's address
            // wraps within the adapter's memory (display.cpp shows page % pages),
            // and a write to a page past the last lands inside the buffer
            // like every other. The Tandy 1000's AL=80h-83h set its page
            // registers, which are not modelled: they change nothing here.
            const std::uint8_t page = in.ax.l();
            if (machine.video.kind() == VideoKind::tandy && page >= 0x80) break;
            bios.set_byte(bios_data::active_page, page);
            bios.set_word(bios_data::page_start, static_cast<std::uint16_t>(page * bios.word(bios_data::page_size)));
            machine.video.display_page = page;
            break;
        }
        case 0x09: write_characters(machine, in.ax.l(), in.bx.l(), in.bx.h(), in.cx.x, true); break;
        case 0x0A: {
            // In the graphics modes BL is the colour here too.
            const bool graphics = is_graphics(current_mode(machine).kind);
            write_characters(machine, in.ax.l(), in.bx.l(), in.bx.h(), in.cx.x, graphics);
            break;
        }
        case 0x0B: {
            // From the shadow at 40:66, not the register: 3D9h cannot be read.
            std::uint8_t select = bios.byte(bios_data::colour_select);
            if (in.bx.h() == 0) {
                select = static_cast<std::uint8_t>((select & 0xE0) | (in.bx.l() & 0x1F));
                // The Tandy 1000's BIOS sets the border and, in its 16-colour
                // mode, palette register 0 too: pixel value 0 shows the colour.
                if (machine.video.kind() == VideoKind::tandy &&
                    current_mode(machine).kind == ModeKind::graphics_16_colour) {
                    machine.video.palette[0] = in.bx.l() & 0x0F;
                }
            } else {
                // Every BH but 0 is the palette select, as the IBM BIOS tests it.
                select = static_cast<std::uint8_t>((select & 0xDF) | ((in.bx.l() & 1) << 5));
            }
            bios.set_byte(bios_data::colour_select, select);
            machine.video.colour_select = select;
            break;
        }
        case 0x0C: write_dot(machine, in.dx.x, in.cx.x, in.ax.l()); break;
        case 0x0D: {
            std::uint8_t colour = 0;
            if (read_dot(machine, in.dx.x, in.cx.x, colour)) out.ax.set_l(colour);
            break;
        }
        case 0x0E: teletype(machine, in.ax.l(), in.bx.l()); break;
        case 0x0F:
            out.ax.set_l(bios.video_mode());
            out.ax.set_h(bios.byte(bios_data::columns));
            out.bx.set_h(bios.active_page());
            break;
        case 0x10:
            if (in.ax.l() == 0x00 && machine.video.kind() == VideoKind::tandy) {
                machine.video.palette[in.bx.l() & 0x0F] = in.bx.h() & 0x0F;
            }
            break;
        default: break;
    }
}

void sound_bell(Machine& machine) {
    // The BIOS programs timer channel 2 for 896 Hz and holds the gate open.
    const std::uint8_t before = machine.port_in(0x61);
    machine.port_out(0x43, 0xB6);
    machine.port_out(0x42, 0x33);
    machine.port_out(0x42, 0x05);
    machine.port_out(0x61, static_cast<std::uint8_t>(before | 0x03));
    machine.spend(static_cast<std::uint64_t>(cpu_hz / 2));
    machine.port_out(0x61, before);
}

}  // namespace pc
