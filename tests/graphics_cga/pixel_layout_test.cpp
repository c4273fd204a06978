// The CGA surface: where each pixel lives in mode 4's two banks.
#include <gtest/gtest.h>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"
#include "graphics/display/video_services.h"
#include "support/fresh_machine.h"

namespace {

class CgaPixels : public FreshMachine {
protected:
    void SetUp() override {
        DrawState = {};
        set_video_mode(4);
    }
};

TEST_F(CgaPixels, PlotSequenceOnOneByte) {
    plot(0, 0, 3);
    EXPECT_EQ(video_byte(0x0000), 0xC0);
    plot(0, 3, 1);
    EXPECT_EQ(video_byte(0x0000), 0xC1);
    plot(0, 0, 0);
    EXPECT_EQ(video_byte(0x0000), 0x01);
}

TEST_F(CgaPixels, AddressOfEachPixel) {
    struct Case {
        std::int16_t row, column;
        std::uint16_t offset;
        std::uint8_t bits;  // colour 3 at the pixel
    };
    const Case cases[] = {
        {0, 0, 0x0000, 0xC0},   {1, 0, 0x2000, 0xC0},   {2, 0, 0x0050, 0xC0},
        {100, 160, 0x0FC8, 0xC0}, {199, 319, 0x3F3F, 0x03}, {0, 5, 0x0001, 0x30},
    };
    for (const Case& c : cases) {
        const auto before = screen_copy();
        plot(c.row, c.column, 3);
        EXPECT_EQ(changed_bytes(before), std::vector<std::uint32_t>{c.offset}) << c.row << "," << c.column;
        EXPECT_EQ(video_byte(c.offset) & c.bits, c.bits);
        EXPECT_EQ(read_pixel(c.row, c.column), 3);
    }
}

TEST_F(CgaPixels, ReplacesAndKeepsNeighbours) {
    plot(1, 0, 2);
    plot(1, 1, 3);
    plot(1, 2, 1);
    plot(1, 0, 1);  // 1 over 2 gives 1, not 3
    EXPECT_EQ(read_pixel(1, 0), 1);
    EXPECT_EQ(read_pixel(1, 1), 3);
    EXPECT_EQ(read_pixel(1, 2), 1);
    EXPECT_EQ(read_pixel(1, 3), 0);
}

TEST_F(CgaPixels, WritePixelDrawsTheCurrentColour) {
    DrawState.current_colour = 2;
    write_pixel(10, 10);
    EXPECT_EQ(fetch_pixel(10, 10), 2);
    EXPECT_EQ(DrawState.current_colour, 2);
}

TEST_F(CgaPixels, ClipPlotDropsOffScreenPoints) {
    DrawState.current_colour = 3;
    const auto before = screen_copy();
    for (auto [row, column] : {std::pair<int, int>{0, -1}, {0, 320}, {-1, 0}, {200, 0}, {-32768, 32767}}) {
        clip_plot(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
    }
    EXPECT_TRUE(changed_bytes(before).empty());
    clip_plot(199, 319);
    EXPECT_EQ(read_pixel(199, 319), 3);
}

TEST_F(CgaPixels, InRangePixelsNeverTouchTheUndisplayedBytes) {
    for (std::int16_t row = 0; row < 200; ++row) {
        for (std::int16_t column = 0; column < 320; column += 7) plot(row, column, 3);
    }
    for (std::uint32_t offset : {0x1F40u, 0x1FFFu, 0x3F40u, 0x3FFFu}) EXPECT_EQ(video_byte(offset), 0) << offset;
}

TEST_F(CgaPixels, OffScreenCoordinatesStayInsideTheMachine) {
    // Far outside the screen the offsets still land in segment B800h (the
    // buffer's unused bytes, its mirror, or empty address space above it);
    // no byte of memory outside that segment changes.
    const pc::Machine& m = machine;
    const std::vector<std::uint8_t> before(m.stored_memory(), m.stored_memory() + pc::Machine::memory_size);
    for (std::int16_t row : {-32768, -1, 200, 32767}) {
        for (std::int16_t column : {-32768, -1, 320, 32767}) {
            plot(row, column, 3);
            EXPECT_LE(read_pixel(row, column), 3);
        }
    }
    for (std::uint32_t address = 0; address < pc::Machine::memory_size; ++address) {
        if (address >= 0xB8000 && address < 0xC8000) continue;
        ASSERT_EQ(m.stored_memory()[address], before[address]) << std::hex << address;
    }
}

TEST_F(CgaPixels, ColoursAboveThreeIndexOnWithinTheTable) {
    // As on the PC, a colour above 3 reads on into the colour table's next
    // rows, which belong to the byte's next pixels; the table wraps instead
    // of running past its end. All within the one byte.
    const auto before = screen_copy();
    plot(5, 5, 7);  // row 1 + 7: the next pixel's colour 3, this one's 0
    EXPECT_EQ(read_pixel(5, 5), 0);
    EXPECT_EQ(read_pixel(5, 6), 3);
    plot(5, 6, -1);  // row 2 + 65535 wraps to row 1, colour 3: the pixel before
    EXPECT_EQ(read_pixel(5, 5), 3);
    EXPECT_EQ(read_pixel(5, 6), 0);
    EXPECT_EQ(changed_bytes(before), std::vector<std::uint32_t>{0x20A1});
}

}  // namespace
