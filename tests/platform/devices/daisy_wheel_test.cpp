// The Diablo 630-type daisy wheel model: carriage and paper motion, styles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devices/daisy_wheel.h"

namespace {

using pc::DaisyWheel;
using namespace std::string_literals;

// A strike read back in the printer's units: 1/120 inch across from carriage
// position 0, 1/48 inch down from the first line.
struct Placed {
    char code;
    double across;
    double down;
};

class DaisyWheelModel : public ::testing::Test {
protected:
    void send(const std::string& bytes) {
        for (char c : bytes) printer.receive(static_cast<std::uint8_t>(c));
    }

    std::vector<Placed> of(char code) const {
        std::vector<Placed> out;
        for (const pc::Strike& s : printer.paper().strikes()) {
            if (s.code != static_cast<std::uint8_t>(code)) continue;
            out.push_back({code, std::round((s.x - DaisyWheel::left_edge) * DaisyWheel::across_per_inch * 100) / 100,
                           std::round((s.y - DaisyWheel::top_of_form) * DaisyWheel::down_per_inch * 100) / 100});
        }
        return out;
    }

    DaisyWheel printer;
};

constexpr int hmi = DaisyWheel::default_hmi;
constexpr int vmi = DaisyWheel::default_vmi;

TEST_F(DaisyWheelModel, LineFeedAdvancesThePaperWithoutACarriageReturn) {
    send("ABC\nabc\x1B\nDEF");
    EXPECT_EQ(of('a').at(0).across, 3 * hmi);
    EXPECT_EQ(of('a').at(0).down, vmi);
    EXPECT_EQ(of('D').at(0).across, 6 * hmi);  // reverse line feed: back on the first line
    EXPECT_EQ(of('D').at(0).down, 0);
    send("\r\nG");
    EXPECT_EQ(of('G').at(0).across, 0);
    EXPECT_EQ(of('G').at(0).down, vmi);
}

TEST_F(DaisyWheelModel, HalfLinesMoveThePrintLineAndComeBack) {
    for (const char* sequence : {"\x1BU" "s\x1B" "D", "\x1B" "D" "s\x1BU"}) {
        DaisyWheel fresh;
        printer = fresh;
        send(std::string("a") + sequence + "b");
        EXPECT_EQ(of('s').at(0).down, sequence[1] == 'U' ? vmi / 2 : -vmi / 2) << sequence;
        EXPECT_EQ(of('b').at(0).down, 0);
    }
}

TEST_F(DaisyWheelModel, HmiSetsTheCharacterSpacing) {
    send("\x1B\x1F\x0F" "AB\r\n\x1B\x1F\x0A" "CD\x1BS" "EF");
    EXPECT_EQ(of('B').at(0).across, 15);   // 8 pitch
    EXPECT_EQ(of('D').at(0).across, 10);   // 12 pitch
    EXPECT_EQ(of('F').at(0).across, 20 + hmi);  // back to 10 pitch
    EXPECT_EQ(printer.hmi(), hmi);
}

TEST_F(DaisyWheelModel, VmiSetsTheLineSpacing) {
    send("\x1B\x1E\x04" "a\nb\x1B" "Dc");
    EXPECT_EQ(of('b').at(0).down, 4);
    EXPECT_EQ(of('c').at(0).down, 2);
}

TEST_F(DaisyWheelModel, LeftMarginIsWhereTheCarriageStood) {
    send("    \x1B" "9ab\rc\b\bd");
    EXPECT_EQ(printer.left_margin(), 4 * hmi);
    EXPECT_EQ(of('c').at(0).across, 4 * hmi);
    EXPECT_EQ(of('d').at(0).across, 3 * hmi);  // backspace may go left of the margin
}

TEST_F(DaisyWheelModel, TabStopsAreSetAndClearedAtTheCarriage) {
    send("\t" "a");  // no stops after power on: HT stays put
    EXPECT_EQ(of('a').at(0).across, 0);
    send("\r     \x1B" "1   \x1B" "1\r\tb\tc\tC");
    EXPECT_EQ(of('b').at(0).across, 5 * hmi);
    EXPECT_EQ(of('c').at(0).across, 8 * hmi);
    EXPECT_EQ(of('C').at(0).across, 9 * hmi);  // no stop ahead
    send("\r\t\x1B" "8\r\td\r\x1B" "2\te");
    EXPECT_EQ(of('d').at(0).across, 8 * hmi);
    EXPECT_EQ(of('e').at(0).across, 0);
}

TEST_F(DaisyWheelModel, BoldShadowAndUnderlineStrikeMore) {
    send("a\x1BWb\x1BOc\x1B&d\x1B" "Ee f\x1BRg");
    const std::pair<char, std::size_t> strikes[] = {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 1}, {'f', 1}, {'g', 1}};
    for (const auto& [code, count] : strikes) EXPECT_EQ(of(code).size(), count) << code;
    EXPECT_EQ(of('b')[1].across - of('b').at(0).across, 1);
    EXPECT_EQ(of('c')[2].across - of('c').at(0).across, 2);
    // Underlining runs under e, the space and f.
    ASSERT_EQ(of('_').size(), 3u);
    EXPECT_EQ(of('_')[1].across, of('e').at(0).across + hmi);
}

TEST_F(DaisyWheelModel, FormFeedAndFormLength) {
    send("a\x0C" "b");
    EXPECT_EQ(of('b').at(0).down, DaisyWheel::default_form_lines * vmi);
    DaisyWheel fresh;
    printer = fresh;
    send("\n\n\x1B\x0C\x03" "\nc\x0C" "d\x1B\x0C\x00\x0C" "e"s);  // the form starts at the line it is set on
    EXPECT_EQ(of('c').at(0).down, 3 * vmi);
    EXPECT_EQ(of('d').at(0).down, 5 * vmi);
    EXPECT_EQ(of('e').at(0).down, 8 * vmi);  // a form of no lines changes nothing
}

TEST_F(DaisyWheelModel, FormFeedAfterReverseFeedsAboveTheForm) {
    send("\x1B\n\x1B\n\x0C" "a");
    EXPECT_EQ(of('a').at(0).down, 0);
}

TEST_F(DaisyWheelModel, ThePaperRollsBackNoFurtherThanItsTopEdge) {
    for (int i = 0; i < 10; ++i) send("\x1B\n");
    send("a");
    EXPECT_EQ(printer.paper_position(), -DaisyWheel::top_of_form * DaisyWheel::down_per_inch);
    EXPECT_EQ(printer.paper().sheet_count(), 1);  // the a at the very top of the sheet
}

TEST_F(DaisyWheelModel, BackwardPrintingRunsRightToLeft) {
    send("          \x1B" "6ab\x1B" "5c");
    EXPECT_EQ(of('a').at(0).across, 10 * hmi);
    EXPECT_EQ(of('b').at(0).across, 9 * hmi);
    EXPECT_EQ(of('c').at(0).across, 8 * hmi);
}

TEST_F(DaisyWheelModel, ResetRestoresThePowerOnSettings) {
    send("\x1B\x1F\x05\x1B\x1E\x02  \x1B" "9\x1B" "1\x1BO\x1B" "E\x1B\r" "Pa\tb");
    EXPECT_EQ(printer.hmi(), hmi);
    EXPECT_EQ(printer.vmi(), vmi);
    EXPECT_EQ(printer.left_margin(), 0);
    EXPECT_EQ(of('a').size(), 1u);
    EXPECT_TRUE(of('_').empty());
    EXPECT_EQ(of('b').at(0).across, hmi);  // tab stops cleared
}

TEST_F(DaisyWheelModel, TheCarriageStopsAtTheEndsOfItsTravel) {
    send("\b\ba");
    EXPECT_EQ(of('a').at(0).across, 0);
    send(std::string(200, 'x'));
    send("y");
    EXPECT_EQ(of('y').at(0).across, DaisyWheel::carriage_width);
}

TEST_F(DaisyWheelModel, BytesOffTheWheelAreLoggedAndIgnored) {
    send("a\x80\x0E\x7F" "b\x1B" "5\x1B/\x1B\\\x1B\x19" "c");
    EXPECT_EQ(of('b').at(0).across, hmi);
    EXPECT_EQ(of('c').at(0).across, 2 * hmi);
    EXPECT_EQ(printer.paper().log_lines().size(), 3u);
}

TEST_F(DaisyWheelModel, NothingStruckMakesNoPage) {
    send("\r\n\n\x1B\x1F\x05\x0C   ");
    EXPECT_EQ(printer.paper().sheet_count(), 0);
}

TEST_F(DaisyWheelModel, ABellIsMarkedOnceAtItsPlaceAndLoggedEachTime) {
    send("\x0C\a\a\n\a\x1B\n\a");
    EXPECT_EQ(printer.paper().notes().size(), 2u);
    EXPECT_EQ(printer.paper().log_lines().size(), 4u);
    EXPECT_EQ(printer.paper().sheet_count(), 2);  // marked on the second sheet
}

// Paper beyond a sheet's length behind the farthest fed has folded into the
// stack: the sheets above it are finished and leave the printer.
TEST_F(DaisyWheelModel, ThePaperComesBackNoMoreThanASheetBehindTheFarthestFed) {
    send("a" + std::string(150, '\n'));
    const int farthest = 150 * vmi;
    for (int i = 0; i < 80; ++i) send("\x1B\n");
    EXPECT_EQ(printer.paper_position(), farthest - DaisyWheel::reverse_reach);
    EXPECT_NE(printer.paper().log_lines().back().find("no more than 11 inches"), std::string::npos);
    const std::optional<pc::FinishedSheet> sheet = printer.take_finished_sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->number, 0);
    EXPECT_FALSE(printer.take_finished_sheet());
    EXPECT_EQ(printer.paper().sheets_inked(), 0);  // the a's sheet left with its ink
    send("b");
    EXPECT_EQ(printer.paper().sheet_count(), 2);
}

}  // namespace
