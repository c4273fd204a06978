// Interrupt 10h AH=0Ch and 0Dh: writing and reading single dots in the graphics modes.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/fresh_machine.h"
#include "support/video_bios_calls.h"

namespace {

void write_dot(std::uint16_t row, std::uint16_t column, std::uint8_t colour) {
    call_video(static_cast<std::uint16_t>(0x0C00 | colour), 0, column, row);
}
std::uint8_t read_dot(std::uint16_t row, std::uint16_t column) { return call_video(0x0D00, 0, column, row).ax.l(); }

struct Mode {
    pc::VideoKind adapter;
    std::uint8_t mode;
    std::uint8_t colours;
    // The dot at row 3, column 5: its byte and the bits it holds there.
    std::uint16_t offset;
    std::uint8_t bits;
};

const Mode modes[] = {
    {pc::VideoKind::cga, 4, 4, 0x2000 + 80 + 1, 0x30},           // 4 dots a byte, odd rows in the second bank
    {pc::VideoKind::cga, 5, 4, 0x2000 + 80 + 1, 0x30},
    {pc::VideoKind::cga, 6, 2, 0x2000 + 80 + 0, 0x04},           // 8 dots a byte
    {pc::VideoKind::tandy, 9, 16, 3 * 0x2000 + 0 + 2, 0x0F},     // 2 dots a byte, four banks
};

class DotServices : public testing::TestWithParam<Mode> {
protected:
    DotServices() : machine(config()), scope(machine) { call_video(GetParam().mode); }
    static pc::MachineConfig config() {
        pc::MachineConfig c;
        c.video = GetParam().adapter;
        return c;
    }
    pc::Machine machine;
    pc::MachineScope scope;
};

TEST_P(DotServices, EachColourIsWrittenWhereTheModeKeepsItAndReadBack) {
    const Mode& m = GetParam();
    for (std::uint8_t colour = 0; colour < m.colours; ++colour) {
        write_dot(3, 5, colour);
        EXPECT_EQ(read_dot(3, 5), colour);
    }
    const std::uint8_t top = static_cast<std::uint8_t>(m.colours - 1);
    EXPECT_EQ(machine.video.read(m.offset), m.bits) << "the last colour's bits, alone in their byte";
    EXPECT_EQ(read_dot(3, 4), 0) << "the neighbours stay";
    EXPECT_EQ(read_dot(3, 6), 0);
    EXPECT_EQ(read_dot(2, 5), 0);
    // Bit 7 combines by exclusive-or: the same colour twice clears the dot.
    write_dot(3, 5, static_cast<std::uint8_t>(0x80 | top));
    EXPECT_EQ(read_dot(3, 5), 0);
    write_dot(3, 5, static_cast<std::uint8_t>(0x80 | 1));
    write_dot(3, 5, static_cast<std::uint8_t>(0x80 | top));
    EXPECT_EQ(read_dot(3, 5), top ^ 1);
    // Colours beyond the mode's keep only the bits it has.
    write_dot(0, 0, static_cast<std::uint8_t>(0x70 | top));
    EXPECT_EQ(read_dot(0, 0), top);
}

TEST_P(DotServices, FarOffCoordinatesStayInsideTheBuffer) {
    const std::vector<std::uint8_t> before(machine.video.buffer(), machine.video.buffer() + machine.video.buffer_size());
    write_dot(0xFFFF, 0xFFFF, 1);
    write_dot(199, 0xFFF0, 1);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += machine.video.read(static_cast<std::uint32_t>(i)) != before[i];
    EXPECT_LE(changed, 2u);
}

INSTANTIATE_TEST_SUITE_P(GraphicsModes, DotServices, testing::ValuesIn(modes),
                         [](const testing::TestParamInfo<Mode>& info) { return "mode" + std::to_string(info.param.mode); });

TEST(DotServicesText, TextModesDrawNoDotsAndLeaveAlAsItWas) {
    pc::Machine machine{pc::MachineConfig{}};
    pc::MachineScope scope(machine);
    const std::vector<std::uint8_t> before(machine.video.buffer(), machine.video.buffer() + machine.video.buffer_size());
    write_dot(0, 0, 3);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), machine.video.buffer()));
    EXPECT_EQ(call_video(0x0D42).ax.l(), 0x42);
}

}  // namespace
