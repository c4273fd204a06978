// Equipment decoding and the video state, through the software-interrupt service.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/fresh_machine.h"
#include "utility/equipment.h"
#include "utility/video_state.h"

namespace {

// The library's variables outlive a test case; each case starts them at zero
// as a program does.
class EquipmentAndVideo : public FreshMachine {
protected:
    explicit EquipmentAndVideo(pc::MachineConfig config = {}) : FreshMachine(config) {
        for (std::int16_t* variable : {&equip_diskette, &equip_game, &equip_printers, &equip_serial, &equip_video,
                                       &equip_drives, &equip_ram, &video_page, &video_columns, &video_mode}) {
            *variable = 0;
        }
    }

    // Counts the video BIOS calls the machine traces while `action` runs.
    template <typename Action>
    int video_calls(Action action) {
        // The trace goes to a temporary file that is read back once the action is over, so the
        // count covers only the calls made inside the action.
        std::FILE* trace = std::tmpfile();
        machine.set_trace(trace);
        action();
        // Detach the trace before reading and closing the file, so that the machine no longer
        // holds a pointer to it.
        machine.set_trace(nullptr);
        std::rewind(trace);
        int calls = 0;
        char line[256];
        while (std::fgets(line, sizeof line, trace)) calls += std::string(line).find("int 10h") != std::string::npos;
        std::fclose(trace);
        return calls;
    }
};

// One row of the table: an equipment word and the values expected from it. Rows are filled in by
// position, so a reordered member would silently change what each number means.
struct Decoded {
    std::uint16_t word;
    std::int16_t printers, game, serial, drives, video, ram, diskette;
};

TEST(Equipment, DecodesEachField) {
    // Worked through for C2C1h: bits 14-15 are 3 printers, bit 12 is no game port, bits 9-11 are 1
    // serial port, bits 6-7 hold 3 for 4 drives, bits 4-5 are video 0, bits 2-3 hold 0 for 1 RAM
    // unit, and bit 0 is the diskette flag. Drives and RAM are stored one less than their count,
    // so a zero word still decodes to 1 of each.
    const Decoded cases[] = {
        {0xC2C1, 3, 0, 1, 4, 0, 1, 1},
        {0x0000, 0, 0, 0, 1, 0, 1, 0},
        {0xFFFF, 3, 1, 7, 4, 3, 4, 1},
        {0x426D, 1, 0, 1, 2, 2, 4, 1},  // the plain colour PC
        {0x2102, 0, 0, 0, 1, 0, 1, 0},  // bits 1, 8 and 13 are not decoded
    };
    for (const Decoded& c : cases) {
        // Each row needs a machine of its own, since the equipment word is given at construction.
        pc::MachineConfig config;
        config.equipment = c.word;
        pc::Machine machine(config);
        pc::MachineScope scope(machine);
        EXPECT_EQ(decode_equipment(), 0);
        // The word shows up in decimal in a failure message: C2C1h appears as 49857.
        SCOPED_TRACE(c.word);
        EXPECT_EQ(equip_printers, c.printers);
        EXPECT_EQ(equip_game, c.game);
        EXPECT_EQ(equip_serial, c.serial);
        EXPECT_EQ(equip_drives, c.drives);
        EXPECT_EQ(equip_video, c.video);
        EXPECT_EQ(equip_ram, c.ram);
        EXPECT_EQ(equip_diskette, c.diskette);
    }
}

TEST(Equipment, MemorySizeIsTheBiosFigureAsA16BitInteger) {
    for (std::uint16_t kb : {640, 64, 0xFFFF}) {
        pc::MachineConfig config;
        config.memory_kb = kb;
        pc::Machine machine(config);
        pc::MachineScope scope(machine);
        // 640 and 64 pass through unchanged, while FFFFh wraps to -1 because the result is signed.
        EXPECT_EQ(read_memory_size(), static_cast<std::int16_t>(kb));
    }
}

TEST_F(EquipmentAndVideo, SelectVideoModeRefreshesTheVideoVariables) {
    get_video_state();
    EXPECT_EQ(video_mode, 3);
    EXPECT_EQ(video_columns, 80);
    EXPECT_EQ(video_page, 0);
    // No get_video_state follows, so the new mode and the 40 columns must have been stored by
    // select_video_mode itself.
    EXPECT_EQ(select_video_mode(4), 0);
    EXPECT_EQ(video_mode, 4);
    EXPECT_EQ(video_columns, 40);
    EXPECT_EQ(machine.video.mode, 4);
}

TEST_F(EquipmentAndVideo, SetActivePageChecksAgainstTheStoredMode) {
    struct Case {
        std::int16_t mode;  // as stored in video_mode
        std::int16_t page;
        bool accepted;
    };
    // A negative page is refused in mode 3 but let through in mode 11, because the range check
    // applies only to modes with a known page count. Mode 3 accepts pages up to 3, mode 13 up to
    // 7.
    const Case cases[] = {
        {3, 0, true}, {3, 3, true}, {3, 4, false}, {3, -1, false},
        {4, 0, true}, {4, 1, false},
        {0, 7, true}, {0, 8, false},  // before any get_video_state: mode 0, 8 pages
        {8, 200, true}, {11, -5, true}, {12, 99, true},  // not checked
        {13, 7, true}, {13, 8, false}, {16, 1, false},
        {17, 30, true}, {0x40, 5, true},  // beyond the table: left to the BIOS
    };
    for (const Case& c : cases) {
        // Written straight into the variable, without a mode change on the machine: the check goes
        // by this stored value, not by the adapter's real mode.
        video_mode = c.mode;
        std::int16_t result = 0;
        // The lambda hands the result out by reference, because video_calls returns the number of
        // BIOS calls.
        const int calls = video_calls([&] { result = set_active_page(c.page); });
        SCOPED_TRACE(std::to_string(c.mode) + " page " + std::to_string(c.page));
        EXPECT_EQ(result, c.accepted ? 0 : -1);
        // A refused page must be turned away before any int 10h is raised; an accepted one costs
        // exactly one call.
        EXPECT_EQ(calls, c.accepted ? 1 : 0);
    }
}

TEST_F(EquipmentAndVideo, SetActivePageReachesTheBios) {
    get_video_state();
    EXPECT_EQ(set_active_page(2), 0);
    EXPECT_EQ(machine.bios_data.active_page(), 2);
    // Reads the state again, so video_page holds what the BIOS reports after the change.
    get_video_state();
    EXPECT_EQ(video_page, 2);
}

TEST_F(EquipmentAndVideo, CursorPositionKeepsOnlyThreePageBits) {
    // Page 9 is 1001b, and its low three bits leave page 1, where the next checks look.
    EXPECT_EQ(set_cursor_pos(12, 34, 9), 0);
    EXPECT_EQ(machine.bios_data.cursor_row(1), 12);
    EXPECT_EQ(machine.bios_data.cursor_column(1), 34);
    std::int16_t row = -1, column = -1;
    EXPECT_EQ(get_cursor_pos(&row, &column, 1), 0);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(column, 34);
    // Page 0 still has its cursor at the origin, so the call moved the cursor of page 1 alone.
    get_cursor_pos(&row, &column, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
}

TEST_F(EquipmentAndVideo, CursorShapeComesBackAsSet) {
    struct Case {
        std::uint8_t start, end;
    };
    // Includes start lines past the end line and values wider than a scan line number, such as
    // 20h: the bytes must come back whole, neither masked nor put in order.
    for (const Case c : {Case{6, 7}, Case{0, 13}, Case{0x20, 0x00}, Case{0x1F, 0x1F}}) {
        pc::Registers in, out;
        // The shape is set through the BIOS itself (function 01h, start in CH, end in CL), so only
        // the reading side of the library is under test.
        in.ax.set_h(0x01);
        in.cx.set_h(c.start);
        in.cx.set_l(c.end);
        pc::int86(0x10, in, out);
        // A byte can't be -1, so these starting values show whether both outputs were written.
        std::int16_t start = -1, end = -1;
        EXPECT_EQ(get_cursor_shape(&start, &end, 0), 0);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

}  // namespace
