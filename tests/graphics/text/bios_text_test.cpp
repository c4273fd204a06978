// print_at and print_at_cursor: BIOS characters at a text position.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/display/video_services.h"
#include "graphics/text/bios_text.h"
#include "support/fresh_machine.h"

namespace {

class BiosText : public FreshMachine {
protected:
    void SetUp() override { set_video_mode(4); }
    std::pair<int, int> cursor() {
        std::int16_t row = 0, column = 0;
        get_cursor(&row, &column);
        return {row, column};
    }
};

TEST_F(BiosText, CursorEndsAfterTheText) {
    struct Case {
        std::int16_t row, column;
        const char* text;
        std::pair<int, int> cursor_after;
    };
    const Case cases[] = {
        {15, 1, "Press any", {15, 9}},
        {24, 1, "x", {24, 1}},
        {3, 10, "", {3, 9}},   // an empty string only sets the cursor
        {2, 39, "abc", {2, 41}},  // no wrap at the right edge
        {0, 0, "", {0, 255}},  // column 0 asks the BIOS for column -1
    };
    for (const Case& c : cases) {
        print_at(c.row, c.column, 2, 0, c.text);
        EXPECT_EQ(cursor(), c.cursor_after) << c.text;
    }
}

TEST_F(BiosText, EmptyStringAtCursorLeavesItWhereItWas) {
    set_cursor(5, 6);
    print_at_cursor(1, 0, "");
    EXPECT_EQ(cursor(), (std::pair<int, int>{5, 6}));
}

TEST_F(BiosText, AttributeIsBackgroundTimesSixteenPlusForeground) {
    machine.log_ports = true;
    // Background 0: colour 2 replaces the cell (a full block gives all 10b dots).
    print_at(0, 1, 2, 0, "\xDB");
    EXPECT_EQ(video_byte(0), 0xAA);
    // Background 8 sets bit 7: combined by exclusive-or with what is there.
    print_at(0, 1, 2, 8, "\xDB");
    EXPECT_EQ(video_byte(0), 0x00);
    // Row 24, column 1 is the bottom-left cell: pixel row 192.
    print_at(24, 1, 3, 0, "\xDB");
    EXPECT_EQ(video_byte(96 * 80), 0xFF);
}

}  // namespace
