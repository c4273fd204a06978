// The IBM Graphics-type printer model: where each byte stream puts its ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "devices/graphics_printer.h"

namespace {

using pc::GraphicsPrinter;
using namespace std::string_literals;

// A strike read back in the printer's own units: 1/240 inch across from
// column 0, 1/216 inch down from the first line.
struct Placed {
    char code;
    double across;
    double down;
    double width;  // the character cell, 1/240 inch
};

// Each test gets a new fixture, so it starts with a fresh printer at column 0 of the first line. A
// test feeds bytes through send and then reads the strikes back from the paper through placed or
// of, so it checks where the ink went as well as the printer's own state.
class GraphicsPrinterModel : public ::testing::Test {
protected:
    // Takes a std::string so that a NUL can be sent as data. A literal holding \x00 needs the s
    // suffix, or it would be cut short at that byte. The cast keeps bytes from 80h up from being
    // sign-extended.
    void send(const std::string& bytes) {
        for (char c : bytes) printer.receive(static_cast<std::uint8_t>(c));
    }

    // Strikes are stored in inches from the sheet's corner. Taking off the margin and scaling
    // gives printer units, and rounding to a hundredth removes floating-point residue, so tests
    // can compare with EXPECT_EQ: 0.1 inch past the left edge reads as exactly 24. The cell width
    // is eight column pitches.
    std::vector<Placed> placed() const {
        std::vector<Placed> out;
        for (const pc::Strike& s : printer.paper().strikes()) {
            out.push_back({static_cast<char>(s.code),
                           std::round((s.x - GraphicsPrinter::left_edge) * GraphicsPrinter::across_per_inch * 100) / 100,
                           std::round((s.y - GraphicsPrinter::top_of_form) * GraphicsPrinter::down_per_inch * 100) / 100,
                           std::round(s.column_pitch * 8 * GraphicsPrinter::across_per_inch * 100) / 100});
        }
        return out;
    }

    // The strikes of one character code, in order.
    std::vector<Placed> of(char code) const {
        std::vector<Placed> out;
        for (const Placed& p : placed()) {
            if (p.code == code) out.push_back(p);
        }
        return out;
    }

    GraphicsPrinter printer;
};

constexpr int pica = GraphicsPrinter::pica_width;
constexpr int line = GraphicsPrinter::default_line_spacing;

TEST_F(GraphicsPrinterModel, TextWaitsInTheLineBufferUntilTheLineEnds) {
    send("AB");
    EXPECT_TRUE(printer.paper().strikes().empty());
    send("\r");
    ASSERT_EQ(placed().size(), 2u);
    EXPECT_EQ(of('A').at(0).across, 0);
    EXPECT_EQ(of('B').at(0).across, pica);
    EXPECT_EQ(of('B').at(0).down, 0);
    // CR both prints the buffer and brings the head back, without feeding paper.
    EXPECT_EQ(printer.head_position(), 0);
}

TEST_F(GraphicsPrinterModel, LineFeedPrintsAndStartsTheNextLineAtTheLeft) {
    send("ab\ncd\r\n\ne\r");
    EXPECT_EQ(of('c').at(0).across, 0);
    EXPECT_EQ(of('c').at(0).down, line);
    EXPECT_EQ(of('e').at(0).down, 3 * line);
}

TEST_F(GraphicsPrinterModel, DoubleWidthLastsToTheEndOfTheLine) {
    // The literals are split because a hex escape takes in every hex digit after it: \x0EAB would
    // be read as one number, not as SO followed by AB.
    send("\x0E" "AB\r\nCD\r\n");        // SO ... CR LF: the next line is normal
    send("\x0E" "E\x14" "F\r\n");       // DC4 ends it within the line
    EXPECT_EQ(of('A').at(0).width, 2 * pica);
    EXPECT_EQ(of('B').at(0).across, 2 * pica);
    EXPECT_EQ(of('C').at(0).width, pica);
    EXPECT_EQ(of('D').at(0).across, pica);
    EXPECT_EQ(of('E').at(0).width, 2 * pica);
    EXPECT_EQ(of('F').at(0).across, 2 * pica);
    EXPECT_EQ(of('F').at(0).width, pica);
}

TEST_F(GraphicsPrinterModel, CompressedSurvivesCarriageReturnsUntilDC2) {
    send("\x0F" "AB\r\nCD\r\n\x12" "EF\r\n");
    const int compressed = GraphicsPrinter::compressed_width;
    EXPECT_EQ(of('B').at(0).across, compressed);
    EXPECT_EQ(of('D').at(0).across, compressed);
    // With 240 units to the inch, 14 is the one whole width that passes: 240 / 14 is 17.14, while
    // 13 gives 18.5 and 15 gives 16.
    EXPECT_EQ(of('F').at(0).across, pica);
    // 17.1 characters an inch.
    EXPECT_NEAR(double(GraphicsPrinter::across_per_inch) / compressed, 17.1, 0.05);
}

TEST_F(GraphicsPrinterModel, EmphasisAndDoubleStrikeStrikeAgain) {
    struct Case {
        const char* on;
        const char* off;
        // Listed in the order struck: with both modes on, the emphasized pair comes first and is
        // then repeated one unit lower.
        std::vector<std::pair<double, double>> offsets;  // across, down from the first strike
    };
    const Case cases[] = {
        {"", "", {{0, 0}}},
        {"\x1B" "E", "\x1B" "F", {{0, 0}, {1, 0}}},
        {"\x1B" "G", "\x1B" "H", {{0, 0}, {0, 1}}},
        {"\x1B" "E\x1B" "G", "\x1B" "F\x1B" "H", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        // A new printer for each case, since of('X') would otherwise also return the strikes of
        // the cases before.
        GraphicsPrinter fresh;
        printer = fresh;
        send(std::string(c.on) + "X" + c.off + "\r\n");
        const std::vector<Placed> strikes = of('X');
        ASSERT_EQ(strikes.size(), c.offsets.size()) << c.on;
        for (std::size_t i = 0; i < strikes.size(); ++i) {
            EXPECT_EQ(strikes[i].across - strikes[0].across, c.offsets[i].first);
            EXPECT_EQ(strikes[i].down - strikes[0].down, c.offsets[i].second);
        }
    }
}

TEST_F(GraphicsPrinterModel, DoubleStrikeOutlivesTheCarriageReturn) {
    send("\x1B" "GA\r\nB\r\n\x1B" "HC\r\n");
    EXPECT_EQ(of('A').size(), 2u);
    EXPECT_EQ(of('B').size(), 2u);
    EXPECT_EQ(of('C').size(), 1u);
}

TEST_F(GraphicsPrinterModel, EmphasizedPrintsAtPicaEvenWhenCompressed) {
    send("\x0F\x1B" "EAB\x1B" "FCD\r");
    // A and B are emphasized and take pica cells. C, after ESC F, falls back to the compressed
    // width still in force, which puts D one compressed cell past two pica cells.
    EXPECT_EQ(of('B').at(0).across, pica);
    EXPECT_EQ(of('D').at(0).across, 2 * pica + GraphicsPrinter::compressed_width);
}

TEST_F(GraphicsPrinterModel, BackspaceOverprintsThePreviousCharacter) {
    // After c the head stands at column 2, so two of the four backspaces reach column 0 and the
    // other two have no effect.
    send("ab\bc\b\b\b\bd\r");  // backspaces stop at column 0
    EXPECT_EQ(of('c')[0].across, of('b').at(0).across);
    EXPECT_EQ(of('d').at(0).across, 0);
}

TEST_F(GraphicsPrinterModel, TabsStopEveryEightColumns) {
    send("ab\tc\r\n");
    // Eight characters leave the head on column 8, itself a stop, so the tab must go on to 16
    // rather than stay.
    send("12345678\td\r\n");  // at a stop already: on to the next
    send("\x0F" "a\te\r\n");  // columns of the current pitch
    EXPECT_EQ(of('c').at(0).across, 8 * pica);
    EXPECT_EQ(of('d').at(0).across, 16 * pica);
    EXPECT_EQ(of('e').at(0).across, 8 * GraphicsPrinter::compressed_width);
}

TEST_F(GraphicsPrinterModel, TabStopsFromEscD) {
    send("\x1B" "D\x03\x0A\x00" "\tA\tB\tC\r"s);
    EXPECT_EQ(of('A').at(0).across, 3 * pica);
    EXPECT_EQ(of('B').at(0).across, 10 * pica);
    EXPECT_EQ(of('C').at(0).across, 11 * pica);  // no stop ahead: HT does nothing
    // The printer keeps 28 stops; the list ends there even without its NUL.
    GraphicsPrinter fresh;
    printer = fresh;
    std::string stops = "\x1B" "D";
    // No NUL follows the 28 stops. Were the list still open, the tab sent next would be taken as a
    // stop at column 9 and D would not land on column 1.
    for (int column = 1; column <= 28; ++column) stops += static_cast<char>(column);
    send(stops + "\tD\r");
    EXPECT_EQ(of('D').at(0).across, pica);
}

TEST_F(GraphicsPrinterModel, CancelDropsTheUnprintedLine) {
    send("abc\x18" "d\r\n");
    EXPECT_TRUE(of('a').empty());
    EXPECT_EQ(of('d').at(0).across, 0);
}

TEST_F(GraphicsPrinterModel, AFullLinePrintsAndFeeds) {
    send(std::string(80, 'x'));
    send("y\r");
    EXPECT_EQ(of('x').size(), 80u);
    EXPECT_EQ(of('x').back().across, 79 * pica);
    EXPECT_EQ(of('y').at(0).across, 0);
    EXPECT_EQ(of('y').at(0).down, line);
    send("\x0E");  // 40 double-width characters fill a line
    // Forty cells of two columns fill the 80-column line, so the 41st w opens the next one at
    // column 0.
    send(std::string(41, 'w'));
    send("\r");
    EXPECT_EQ(of('w').back().across, 0);
}

TEST_F(GraphicsPrinterModel, FormFeedGoesToTheNextPage) {
    send("a\r\n\x0C" "b\r\n");
    EXPECT_EQ(of('b').at(0).down, GraphicsPrinter::default_page_length);
    EXPECT_EQ(printer.paper().sheet_count(), 2);
    // Sixty-six lines make a page.
    GraphicsPrinter fresh;
    printer = fresh;
    // These line feeds end exactly at the top of the second page, so the form feed after c must
    // move a whole page to the third.
    for (int i = 0; i < 66; ++i) send("\n");
    send("c\r\x0C" "d\r");
    EXPECT_EQ(of('c').at(0).down, 66 * line);
    EXPECT_EQ(of('d').at(0).down, 2 * GraphicsPrinter::default_page_length);
}

TEST_F(GraphicsPrinterModel, ThePaperRunsOutAfterABoxOfForms) {
    send(std::string(pc::Paper::box_of_forms + 5, '\x0C'));
    send("a\r");
    // Positions count from the first printed line, not the paper's top edge, so the top margin is
    // taken off the length of the whole box before converting to 1/216 inch.
    const int end = static_cast<int>(
        (pc::Paper::box_of_forms * pc::Paper::sheet_height - GraphicsPrinter::top_of_form) * GraphicsPrinter::down_per_inch);
    EXPECT_EQ(printer.paper_position(), end);
    EXPECT_EQ(printer.paper().sheet_count(), pc::Paper::box_of_forms);
}

TEST_F(GraphicsPrinterModel, BellIsNotedInTheMarginAndTheLog) {
    send("\x07");
    EXPECT_EQ(printer.paper().notes().size(), 1u);
    ASSERT_EQ(printer.paper().log_lines().size(), 1u);
    EXPECT_NE(printer.paper().log_lines()[0].find("page 1, line 1"), std::string::npos);
    EXPECT_EQ(printer.paper().sheet_count(), 1);  // a bell alone is marked on a page
}

TEST_F(GraphicsPrinterModel, LineSpacingAndPageLength) {
    // ESC 0 feeds 27 (1/8 inch) and ESC 3 takes its 5 directly in 1/216 inch. ESC A counts in 1/72
    // inch and takes effect with ESC 2, so 12 becomes 36.
    send("\x1B" "0a\n\x1B" "3\x05" "b\n\x1B" "A\x0C\x1B" "2c\nd\r");
    EXPECT_EQ(of('b').at(0).down, 27);
    EXPECT_EQ(of('c').at(0).down, 27 + 5);
    EXPECT_EQ(of('d').at(0).down, 27 + 5 + 36);
    GraphicsPrinter fresh;
    printer = fresh;
    send("\x1B" "C\x02" "\x0C" "e\r\x1B" "C\x00\x00" "\x0C" "f\r"s);  // a page of no length changes nothing
    EXPECT_EQ(of('e').at(0).down, 2 * line);
    EXPECT_EQ(of('f').at(0).down, 4 * line);
}

TEST_F(GraphicsPrinterModel, UnderlineAndScripts) {
    send("\x1B-\x01" "a\x1B-\x00" "b\x1BS\x00" "c\x1BS\x01" "d\x1BT" "e\r"s);
    EXPECT_EQ(of('_').size(), 1u);
    EXPECT_EQ(of('_').at(0).across, 0);
    const pc::Strike* strikes = printer.paper().strikes().data();
    // Returns the whole first strike of a code, because Placed does not carry the row pitch that
    // shows a script's height.
    auto strike_of = [&](char code) {
        for (std::size_t i = 0; i < printer.paper().strikes().size(); ++i) {
            if (strikes[i].code == code) return strikes[i];
        }
        return pc::Strike{};
    };
    EXPECT_EQ(strike_of('c').row_pitch, strike_of('b').row_pitch / 2);
    EXPECT_EQ(of('c').at(0).down, 0);   // superscript: the upper half of the line
    EXPECT_EQ(of('d').at(0).down, 12);  // subscript: the lower half
    EXPECT_EQ(strike_of('e').row_pitch, strike_of('b').row_pitch);
}

TEST_F(GraphicsPrinterModel, BitImageColumnsAreNotText) {
    send("\x1B" "K\x03\x00\xFF\x0D\x0A" "A\r"s);  // three columns at 60 an inch; CR and LF are data here
    const std::vector<pc::Strike>& strikes = printer.paper().strikes();
    ASSERT_EQ(strikes.size(), 4u);
    // Each graphics column is its own strike with just the leftmost dot column used. Bit 7 is the
    // top row, so 0Dh inks rows 4, 5 and 7 and leaves row 3 empty.
    EXPECT_EQ(strikes[0].rows[0], 0x80);
    EXPECT_EQ(strikes[0].rows[7], 0x80);
    EXPECT_EQ(strikes[1].rows[4], 0x80);  // 0Dh: bits 3, 2 and 0
    EXPECT_EQ(strikes[1].rows[3], 0x00);
    EXPECT_EQ(of('A').at(0).across, 12);  // after 3 columns of 4/240 inch
}

TEST_F(GraphicsPrinterModel, TextLeftInTheBufferIsLoggedNotPrinted) {
    send("abc");
    const pc::Paper& paper = printer.finish();
    ASSERT_EQ(paper.log_lines().size(), 1u);
    EXPECT_NE(paper.log_lines()[0].find("3 characters were still in the line buffer"), std::string::npos);
    EXPECT_TRUE(paper.strikes().empty());
}

// What the buffer held when it filled is printed; what came after it is the
// line's, for CR to print or CAN to drop.
TEST_F(GraphicsPrinterModel, ALineStruckOverWithoutEndPrintsAsItsBufferFills) {
    const std::size_t total = GraphicsPrinter::line_buffer_size + 10;
    for (const auto& [ending, printed] : {std::pair{"\r", total}, std::pair{"\x18", GraphicsPrinter::line_buffer_size}}) {
        printer = GraphicsPrinter{};
        // Each backspace undoes the advance, so the line never reaches its right end and only the
        // buffer's capacity can force printing.
        for (std::size_t i = 0; i < total; ++i) send("X\b");
        EXPECT_EQ(printer.paper().strikes().size(), GraphicsPrinter::line_buffer_size);  // where the line stands
        // The ten characters after the forced print are still waiting: CR adds them to the paper,
        // CAN discards them.
        send(ending);
        const std::vector<Placed> xs = of('X');
        ASSERT_EQ(xs.size(), printed);
        EXPECT_TRUE(std::all_of(xs.begin(), xs.end(), [&](const Placed& x) { return x.across == 0 && x.down == 0; }));
    }
}

TEST_F(GraphicsPrinterModel, UnknownEscapeCodesAreConsumed) {
    // The q must go with its ESC, leaving A as the only character printed, and the unknown code
    // leaves one line in the log.
    send("\x1B" "qA\r");
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0].code, 'A');
    EXPECT_EQ(printer.paper().log_lines().size(), 1u);
}

}  // namespace
