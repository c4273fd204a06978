// The Tandy surface: where each pixel lives in mode 9's four banks, and how
// plot and write_pixel treat the pixel that is already there.
#include <gtest/gtest.h>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"
#include "graphics/display/video_services.h"
#include "support/fresh_machine.h"

namespace {

// Draws single pixels in mode 9 through plot and write_pixel, then checks them both as raw video
// bytes and through the pixel readers. The raw bytes show the bank and nibble a pixel occupies,
// and the readers show the resulting colour. The tests rely on write_pixel replacing a pixel while
// plot combines with it, so the order of calls on one pixel matters.
class TandyPixels : public FreshMachine {
protected:
    void SetUp() override {
        DrawState = {};
        set_video_mode(9);
    }
    // write_pixel takes its colour from DrawState, so this helper leaves current_colour changed;
    // the exclusive-or test later compares against that value.
    void write(std::int16_t row, std::int16_t column, std::uint16_t colour) {
        DrawState.current_colour = colour;
        write_pixel(row, column);
    }
};

TEST_F(TandyPixels, AddressOfEachPixel) {
    struct Case {
        std::int16_t row, column;
        std::uint16_t offset;
        std::uint8_t nibble;  // colour 15 at the pixel
    };
    // The offset is (row % 4) * 0x2000 + (row / 4) * 160 + column / 2, with even columns in the
    // high nibble. Row 100, column 161 gives 0 + 4000 + 80 = 0x0FF0, low nibble.
    const Case cases[] = {
        {0, 0, 0x0000, 0xF0}, {0, 1, 0x0000, 0x0F}, {1, 0, 0x2000, 0xF0},   {2, 0, 0x4000, 0xF0},
        {3, 0, 0x6000, 0xF0}, {4, 0, 0x00A0, 0xF0}, {199, 319, 0x7F3F, 0x0F}, {100, 161, 0x0FF0, 0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        const auto before = screen_copy();
        plot(c.row, c.column, 15);
        EXPECT_EQ(changed_bytes(before), std::vector<std::uint32_t>{c.offset});
        EXPECT_EQ(video_byte(c.offset), c.nibble);
        EXPECT_EQ(read_pixel(c.row, c.column), 15u) << "high byte 0";
        EXPECT_EQ(fetch_pixel(c.row, c.column), 15u);
        // Clears the pixel for the next case: columns 0 and 1 of row 0 share a byte, and a
        // leftover 0xF0 would turn the expected 0x0F into 0xFF.
        plot(c.row, c.column, 0);
        EXPECT_EQ(video_byte(c.offset), 0);
    }
}

TEST_F(TandyPixels, PlotCombinesByExclusiveOrAndColourZeroClears) {
    struct Case {
        std::uint16_t before;
        std::int16_t colour;
        std::uint16_t after;
    };
    // 9 XOR 5 is 1001 XOR 0101 = 1100, or 12. Colour 0 is the exception: a plain exclusive-or
    // would leave 9 as it was.
    const Case cases[] = {{0, 5, 5}, {9, 5, 12}, {9, 0, 0}, {12, 5, 9}, {15, 15, 0}, {0, 0, 0}};
    // An even and an odd column cover both nibbles of a byte.
    for (std::int16_t column : {10, 11}) {
        for (const Case& c : cases) {
            write(20, column, c.before);
            plot(20, column, c.colour);
            EXPECT_EQ(read_pixel(20, column), c.after)
                << c.before << " then plot " << c.colour << " at column " << column;
            EXPECT_EQ(DrawState.current_colour, c.before) << "plot leaves current_colour alone";
        }
    }
    // Twice the same colour restores the pixel.
    write(21, 5, 9);
    plot(21, 5, 5);
    plot(21, 5, 5);
    EXPECT_EQ(read_pixel(21, 5), 9u);
}

TEST_F(TandyPixels, WritePixelReplaces) {
    write(7, 8, 9);
    write(7, 8, 5);
    EXPECT_EQ(read_pixel(7, 8), 5u);
    write(7, 8, 0);
    EXPECT_EQ(read_pixel(7, 8), 0u);
}

TEST_F(TandyPixels, NeitherOperationTouchesTheOtherNibble) {
    machine.video.write(0x2050, 0xAB);  // row 1, columns 160 (A) and 161 (B)
    write(1, 160, 3);
    EXPECT_EQ(video_byte(0x2050), 0x3B);
    plot(1, 161, 6);  // B XOR 6 = D
    EXPECT_EQ(video_byte(0x2050), 0x3D);
    plot(1, 160, 0);
    EXPECT_EQ(video_byte(0x2050), 0x0D);
    write(1, 161, 0);
    EXPECT_EQ(video_byte(0x2050), 0x00);
}

TEST_F(TandyPixels, WholeScreenLeavesEachBanksLastBytesAlone) {
    DrawState.current_colour = 15;
    for (std::int16_t row = 0; row < 200; ++row) {
        for (std::int16_t column = 0; column < 320; ++column) write_pixel(row, column);
    }
    // Each bank holds 50 rows of 160 bytes, 8000 or 0x1F40 in all, which leaves its last 192 bytes
    // without pixels.
    for (std::uint32_t bank = 0; bank < 0x8000; bank += 0x2000) {
        for (std::uint32_t i = 0; i < 0x1F40; ++i) ASSERT_EQ(video_byte(bank + i), 0xFF) << bank + i;
        for (std::uint32_t i = 0x1F40; i < 0x2000; ++i) ASSERT_EQ(video_byte(bank + i), 0x00) << bank + i;
    }
}

}  // namespace
