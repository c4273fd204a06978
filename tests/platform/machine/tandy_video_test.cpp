// The Tandy 1000 machine: mode 9, its palette registers, BIOS characters in
// sixteen colours, the background colour and the picture the display makes.
#include <gtest/gtest.h>

#include "devices/display.h"
#include "support/fresh_machine.h"
#include "support/video_bios_calls.h"

namespace {

pc::MachineConfig tandy_config() {
    pc::MachineConfig config;
    config.video = pc::VideoKind::tandy;
    return config;
}

// Offset of the byte holding pixel (row, column) in mode 9.
std::uint32_t mode9_offset(int row, int column) {
    return static_cast<std::uint32_t>((row % 4) * 0x2000 + (row / 4) * 160 + column / 2);
}

// The colour the monitor shows for picture pixel (row, column) of 320 x 200.
std::uint32_t shown(const pc::Frame& frame, int row, int column) {
    return frame.at(pc::Frame::border_x + column * 2, pc::Frame::border_y + row * 2);
}

class TandyVideo : public FreshMachine {
protected:
    TandyVideo() : FreshMachine(tandy_config()) {}
};

TEST_F(TandyVideo, ModeNineClearsAllThirtyTwoKilobytesAndResetsThePalette) {
    set_mode(9);
    call_video(0x1000, 0x0C03);  // palette register 3 shows colour 12
    EXPECT_EQ(machine.video.palette[3], 12);
    for (std::uint32_t i = 0; i < 0x8000; ++i) machine.video.write(i, 0x5A);
    move_cursor(4, 5);
    set_mode(9);
    for (std::uint32_t i = 0; i < 0x8000; ++i) ASSERT_EQ(video_byte(i), 0) << i;
    for (std::uint8_t value = 0; value < 16; ++value) EXPECT_EQ(machine.video.palette[value], value);
    EXPECT_EQ(call_video(0x0300).dx.x, 0);
    EXPECT_EQ(call_video(0x0F00).ax.x, 0x2809);  // 40 columns, mode 9
}

TEST_F(TandyVideo, DisplayShowsEachNibbleThroughItsPaletteRegister) {
    set_mode(9);
    struct Pixel {
        int row, column;
        std::uint8_t value;
    };
    const Pixel pixels[] = {{0, 0, 1}, {0, 1, 14}, {1, 0, 4}, {2, 0, 10}, {3, 0, 13}, {4, 0, 6}, {199, 319, 15}};
    for (const Pixel& p : pixels) {
        const std::uint32_t offset = mode9_offset(p.row, p.column);
        const std::uint8_t byte = video_byte(offset);
        machine.video.write(offset, (p.column & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | p.value)
                                                   : static_cast<std::uint8_t>((byte & 0x0F) | p.value << 4));
    }
    pc::Frame frame = pc::render_screen(machine.video, 0);
    for (const Pixel& p : pixels) {
        EXPECT_EQ(shown(frame, p.row, p.column), pc::rgbi_colours[p.value]) << p.row << "," << p.column;
    }
    EXPECT_EQ(shown(frame, 100, 100), pc::rgbi_colours[0]);

    call_video(0x1000, 0x020E);  // pixel value 14 now shows green
    frame = pc::render_screen(machine.video, 0);
    EXPECT_EQ(shown(frame, 0, 1), pc::rgbi_colours[2]);
}

TEST_F(TandyVideo, BackgroundSetsBorderAndPixelValueZeroInModeNineOnly) {
    set_mode(9);
    machine.video.write(0, 0x09);  // pixel (0, 1) holds colour 9
    const auto before = screen_copy();
    call_video(0x0B00, 0x0001);  // background 1
    EXPECT_TRUE(changed_bytes(before).empty());
    EXPECT_EQ(machine.video.colour_select & 0x0F, 1);
    EXPECT_EQ(machine.video.palette[0], 1);
    const pc::Frame frame = pc::render_screen(machine.video, 0);
    EXPECT_EQ(frame.at(0, 0), pc::rgbi_colours[1]) << "border";
    EXPECT_EQ(shown(frame, 100, 100), pc::rgbi_colours[1]) << "pixel value 0";
    EXPECT_EQ(shown(frame, 0, 1), pc::rgbi_colours[9]) << "other values keep their colours";

    // The next mode set restores the default palette.
    set_mode(9);
    EXPECT_EQ(machine.video.palette[0], 0);

    // In text mode only the border changes.
    set_mode(3);
    call_video(0x0B00, 0x0001);
    EXPECT_EQ(machine.video.colour_select & 0x0F, 1);
    EXPECT_EQ(machine.video.palette[0], 0);
}

TEST_F(TandyVideo, CgaModesKeepTheColourSelectRegister) {
    set_mode(4);
    call_video(0x0B00, 0x0009);
    EXPECT_EQ(machine.video.colour_select, 0x29);
    EXPECT_EQ(machine.video.palette[0], 0);
    machine.video.write(0x2000, 0xC0);  // pixel (1, 0): value 3 of cyan, magenta, light grey
    const pc::Frame frame = pc::render_screen(machine.video, 0);
    EXPECT_EQ(shown(frame, 0, 0), pc::rgbi_colours[9]);
    EXPECT_EQ(shown(frame, 1, 0), pc::rgbi_colours[7]);
}

TEST_F(TandyVideo, CharactersInSixteenColoursReplaceOrCombine) {
    set_mode(9);
    // A full block at text row 1, column 2: pixel rows 8-15, columns 16-23.
    move_cursor(1, 2);
    call_video(0x09DB, 0x000C, 1);
    for (int row = 8; row < 16; ++row) {
        for (int column = 16; column < 24; column += 2) {
            ASSERT_EQ(video_byte(mode9_offset(row, column)), 0xCC) << row << "," << column;
        }
    }
    EXPECT_EQ(video_byte(mode9_offset(8, 24)), 0) << "the next cell is untouched";
    // Bit 7 combines by exclusive-or: 12 XOR 15 is 3.
    call_video(0x09DB, 0x008F, 1);
    EXPECT_EQ(video_byte(mode9_offset(8, 16)), 0x33);
    EXPECT_EQ(video_byte(mode9_offset(15, 22)), 0x33);
    // Without bit 7 the whole cell is replaced: the glyph's clear dots become 0.
    call_video(0x0941, 0x0005, 1);
    int dots = 0;
    for (int row = 8; row < 16; ++row) {
        for (int column = 16; column < 24; column += 2) {
            const std::uint8_t byte = video_byte(mode9_offset(row, column));
            ASSERT_TRUE((byte & 0xF0) == 0 || (byte & 0xF0) == 0x50) << row << "," << column;
            ASSERT_TRUE((byte & 0x0F) == 0 || (byte & 0x0F) == 0x05) << row << "," << column;
            dots += byte != 0;
        }
    }
    EXPECT_GT(dots, 0);
}

TEST_F(TandyVideo, TeletypeScrollsModeNineByOneTextLine) {
    set_mode(9);
    move_cursor(24, 0);
    call_video(0x0EDB, 0x000E);  // a yellow block at the start of the last line
    call_video(0x0E0A, 0x000E);  // line feed on the last line scrolls
    EXPECT_EQ(call_video(0x0300).dx.h(), 24);
    EXPECT_EQ(video_byte(mode9_offset(23 * 8, 0)), 0xEE) << "the block moved up a line";
    EXPECT_EQ(video_byte(mode9_offset(23 * 8 + 7, 6)), 0xEE);
    EXPECT_EQ(video_byte(mode9_offset(24 * 8, 0)), 0x00) << "the new line is colour 0";
    EXPECT_EQ(video_byte(mode9_offset(199, 0)), 0x00);
}

TEST_F(TandyVideo, ConsoleWritesWhiteInModeNine) {
    set_mode(9);
    pc::printf("%c", 0xDB);
    EXPECT_EQ(video_byte(mode9_offset(0, 0)), 0xFF);
    EXPECT_EQ(video_byte(mode9_offset(7, 6)), 0xFF);
}

}  // namespace
