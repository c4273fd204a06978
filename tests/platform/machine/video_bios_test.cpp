// The video BIOS of the virtual PC: modes, cursor, characters and colours.
#include <gtest/gtest.h>

#include "support/fresh_machine.h"
#include "support/video_bios_calls.h"
#include "tables/rom_font.h"

namespace {

class VideoBios : public FreshMachine {};

TEST_F(VideoBios, ModeSetClearsHomesAndLoadsColourSelect) {
    for (std::uint32_t i = 0; i < 0x4000; ++i) machine.video.write(i, 0x5A);
    move_cursor(5, 7);
    set_mode(4);
    EXPECT_EQ(machine.video.mode, 4);
    EXPECT_EQ(machine.video.colour_select, 0x30);
    for (std::uint32_t i = 0; i < 0x4000; ++i) ASSERT_EQ(video_byte(i), 0) << i;
    const pc::Registers cursor = call_video(0x0300);
    EXPECT_EQ(cursor.dx.x, 0);

    set_mode(3);
    EXPECT_EQ(video_byte(0), ' ');
    EXPECT_EQ(video_byte(1), 0x07);
    const pc::Registers state = call_video(0x0F00);
    EXPECT_EQ(state.ax.x, 0x5003);  // 80 columns, mode 3
}

TEST_F(VideoBios, UnknownModeChangesNothing) {
    set_mode(4);
    machine.video.write(0, 0x11);
    set_mode(9);  // a Tandy mode: not on the CGA
    EXPECT_EQ(machine.video.mode, 4);
    EXPECT_EQ(video_byte(0), 0x11);
}

TEST_F(VideoBios, GraphicsCharacterReplacesCellOrCombines) {
    set_mode(4);
    // 'A' at row 0, column 0 in colour 3 replaces the whole cell.
    for (std::uint32_t i = 0; i < 2; ++i) machine.video.write(i, 0xFF);
    call_video(0x0941, 0x0003, 1);
    const std::uint8_t top_row = pc::rom_font_8x8[std::uint8_t{'A'}][0];
    std::uint16_t expected = 0;
    for (int bit = 7; bit >= 0; --bit) expected = static_cast<std::uint16_t>(expected << 2 | ((top_row >> bit) & 1 ? 3 : 0));
    EXPECT_EQ(video_byte(0), expected >> 8);
    EXPECT_EQ(video_byte(1), expected & 0xFF);
    // Row 1 of the glyph is the first line of the odd bank.
    EXPECT_NE(video_byte(0x2000) | video_byte(0x2001), 0);

    // Bit 7 of the colour combines by exclusive-or: drawing again erases.
    const auto before = screen_copy();
    call_video(0x0941, 0x0083, 1);
    call_video(0x0941, 0x0083, 1);
    EXPECT_TRUE(changed_bytes(before).empty());
}

TEST_F(VideoBios, CharacterCellAddressing) {
    set_mode(4);
    // Text row 1, column 2: pixel row 8, column 16 -> byte 4 x 80 + 4.
    move_cursor(1, 2);
    call_video(0x0ADB, 0x0001, 1);  // full block in colour 1
    EXPECT_EQ(video_byte(320 + 4), 0x55);
    EXPECT_EQ(video_byte(320 + 5), 0x55);
    EXPECT_EQ(video_byte(0x2000 + 320 + 4), 0x55);
    // Codes from 128 come from the upper table that interrupt 1Fh points to.
    const std::uint32_t vector = machine.read_memory(0x7C) | machine.read_memory(0x7D) << 8 |
                                 (machine.read_memory(0x7E) | machine.read_memory(0x7F) << 8) << 16;
    EXPECT_EQ(vector, 0xF000C000u);
    EXPECT_EQ(machine.read_memory(0xFC000 + (0xDB - 128) * 8), pc::rom_font_8x8[0xDB][0]);
}

TEST_F(VideoBios, OffScreenCursorStaysInsideTheBuffer) {
    set_mode(4);
    // Column 255 (print_at with column 0) lands further on in the buffer.
    move_cursor(24, 255);
    call_video(0x0ADB, 0x0003, 1);
    move_cursor(255, 255);
    call_video(0x0ADB, 0x0003, 1);
    // Everything written is inside the 16 KB buffer, mirrored through the window.
    EXPECT_EQ(machine.read_memory(0xB8000 + 0x4000), machine.read_memory(0xB8000));
    EXPECT_EQ(machine.read_memory(0xC0000), 0xFF);  // nothing fitted above the window
}

TEST_F(VideoBios, BackgroundSetsLowFiveBitsOnly) {
    set_mode(4);
    const auto before = screen_copy();
    call_video(0x0B00, 0x0019);  // BH = 0, BL = 19h: colour 9 and the intensity bit
    EXPECT_EQ(machine.video.colour_select, 0x39);
    call_video(0x0B00, 0x0001);
    EXPECT_EQ(machine.video.colour_select, 0x21);
    EXPECT_TRUE(changed_bytes(before).empty());
}

TEST_F(VideoBios, LightPenIsNotAttached) { EXPECT_EQ(call_video(0x0400).ax.h(), 0); }

TEST_F(VideoBios, TeletypeControlsAndWrap) {
    set_mode(4);
    struct Step {
        std::uint8_t code;
        std::uint8_t row, column;  // cursor after it
    };
    move_cursor(3, 38);
    const Step steps[] = {
        {'x', 3, 39}, {'y', 4, 0},   // wrap after the last column
        {0x08, 4, 0},                // backspace at column 0 stays
        {'z', 4, 1},  {0x08, 4, 0},  // backspace moves left without erasing
        {0x0A, 5, 0}, {'q', 5, 1},  {0x0D, 5, 0},
    };
    for (const Step& step : steps) {
        call_video(static_cast<std::uint16_t>(0x0E00 | step.code), 0x0002);
        const pc::Registers cursor = call_video(0x0300);
        EXPECT_EQ(cursor.dx.h(), step.row) << "after " << int(step.code);
        EXPECT_EQ(cursor.dx.l(), step.column) << "after " << int(step.code);
    }
    // The backspaced 'z' is still on the screen (row 4, column 0 of the text grid).
    int dots = 0;
    for (std::uint32_t line = 0; line < 4; ++line) {
        dots += video_byte(4 * 320 + line * 80) + video_byte(0x2000 + 4 * 320 + line * 80);
    }
    EXPECT_NE(dots, 0);
}

TEST_F(VideoBios, BellSoundsWithoutDrawing) {
    set_mode(4);
    const auto before = screen_copy();
    machine.log_ports = true;
    call_video(0x0E07, 0x0003);
    EXPECT_TRUE(changed_bytes(before).empty());
    EXPECT_EQ(call_video(0x0300).dx.x, 0);
    bool sounded = false;
    for (const auto& event : machine.speaker.events()) sounded |= event.gate && event.speaker;
    EXPECT_TRUE(sounded);
    EXPECT_EQ(machine.speaker.port61() & 3, 0);
}

TEST_F(VideoBios, TeletypeScrollsAtTheBottom) {
    set_mode(4);
    move_cursor(24, 0);
    call_video(0x0EDB, 0x0003);  // a block at the start of the last line
    call_video(0x0E0A, 0x0003);  // line feed on the last line scrolls
    EXPECT_EQ(call_video(0x0300).dx.h(), 24);
    EXPECT_EQ(video_byte(23 * 320), 0xFF) << "the block moved up a line";
    EXPECT_EQ(video_byte(24 * 320), 0x00) << "the new line is colour 0";
}

TEST_F(VideoBios, TextModeCellsAndScrollKeepAttributes) {
    set_mode(3);
    move_cursor(0, 0);
    call_video(0x0941, 0x001E, 3);  // three yellow-on-blue 'A's
    EXPECT_EQ(video_byte(0), 'A');
    EXPECT_EQ(video_byte(1), 0x1E);
    EXPECT_EQ(video_byte(4), 'A');
    EXPECT_EQ(video_byte(6), ' ');
    call_video(0x0A42, 0x0000, 1);  // character only
    EXPECT_EQ(video_byte(0), 'B');
    EXPECT_EQ(video_byte(1), 0x1E);
    call_video(0x0E43);  // teletype keeps the attribute
    EXPECT_EQ(video_byte(0), 'C');
    EXPECT_EQ(video_byte(1), 0x1E);
}

TEST_F(VideoBios, ActivePageAndCursorPerPage) {
    set_mode(3);
    call_video(0x0502);
    EXPECT_EQ(call_video(0x0F00).bx.h(), 2);
    call_video(0x0200, 0x0100, 0, 0x0304);  // page 1 cursor
    EXPECT_EQ(call_video(0x0300, 0x0100).dx.x, 0x0304);
    EXPECT_EQ(call_video(0x0300, 0x0000).dx.x, 0x0000);
    call_video(0x0100, 0, 0x0A0B);  // cursor shape
    EXPECT_EQ(call_video(0x0300).cx.x, 0x0A0B);
}

}  // namespace
