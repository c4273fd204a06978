// The library's video BIOS calls and the CGA palette command.
#include <gtest/gtest.h>

#include "graphics/display/video_services.h"
#include "support/fresh_machine.h"

namespace {

class VideoServices : public FreshMachine {};

TEST_F(VideoServices, ModeSetClearsAndHomesTheCursor) {
    set_video_mode(4);
    set_cursor(3, 7);
    // The cursor first leaves row 0, column 0, so the zeros read after the second mode set can
    // only come from homing.
    std::int16_t row = -1, column = -1;
    get_cursor(&row, &column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 7);
    set_video_mode(4);
    get_cursor(&row, &column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
}

TEST_F(VideoServices, CursorValuesComeBackWithAZeroHighByte) {
    set_video_mode(4);
    // Both bytes have bit 7 set: sign-extended, they would come back as -56 and -1.
    set_cursor(200, -1);  // DL = 255
    std::int16_t row = 0, column = 0;
    get_cursor(&row, &column);
    EXPECT_EQ(row, 200);
    EXPECT_EQ(column, 255);
}

TEST_F(VideoServices, ExclusiveOrFlagSetsBitSevenOfTheAttribute) {
    set_video_mode(4);
    machine.video.write(0, 0xFF);
    write_char_attr(0xDB, 0x01, 1);  // full block, colour 1, combined
    // Colour 1 in all four two-bit pixels is 55h, so the byte becomes AAh.
    EXPECT_EQ(video_byte(0), 0xFF ^ 0x55);
    // The cursor has not moved, so the same 55h is combined again and AAh returns to FFh.
    write_char_attr(0xDB, 0x81, 0);  // the attribute's own bit 7 does the same
    EXPECT_EQ(video_byte(0), 0xFF);
}

TEST_F(VideoServices, LightPenReportsNoPen) {
    std::int16_t a = 1, b = 1, c = 1, d = 1;
    // Only the high byte is checked; the low byte may hold anything.
    EXPECT_EQ(read_light_pen(&a, &b, &c, &d) & 0xFF00, 0);
}

}  // namespace
