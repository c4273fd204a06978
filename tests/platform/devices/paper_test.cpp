// The paper: impressions become ink, sheets become PNG pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "devices/paper.h"
#include "frontends/capture/capture.h"
#include "support/program_run.h"

namespace {

using pc::Paper;
using pc::Pen;

pc::Strike strike_of(std::uint8_t code, double x, double y, Pen pen = Pen::dots) {
    return {code, pc::glyph_rows(code), x, y, 1.0 / 80, 1.0 / 72, pen};
}

std::uint32_t darkest(const std::vector<std::uint32_t>& pixels) {
    std::uint32_t darkest = 0xFF;
    for (std::uint32_t p : pixels) darkest = std::min(darkest, p & 0xFF);
    return darkest;
}

TEST(Paper, BlankPaperMakesNoPage) {
    Paper paper(0.8);
    paper.strike(strike_of(' ', 1, 1));       // a space has no dots
    paper.strike(strike_of('A', 9.0, 1));     // beyond the right edge
    paper.strike(strike_of('A', 1, -0.5));    // above the first sheet
    EXPECT_EQ(paper.sheet_count(), 0);
    const std::string directory = scratch_dir("paper-blank").string();
    std::filesystem::create_directories(directory);
    EXPECT_TRUE(write_paper(paper, directory).empty());
    EXPECT_FALSE(std::filesystem::exists(directory + "/page-1.png"));
}

TEST(Paper, InkIsDarkerWhereStruckTwice) {
    for (Pen pen : {Pen::dots, Pen::smooth}) {
        Paper once(0.75), twice(0.75);
        once.strike(strike_of('H', 1, 1, pen));
        twice.strike(strike_of('H', 1, 1, pen));
        twice.strike(strike_of('H', 1, 1, pen));
        const std::uint32_t one = darkest(once.render_sheet(0));
        const std::uint32_t two = darkest(twice.render_sheet(0));
        EXPECT_LT(one, 0xFF);
        EXPECT_LT(two, one - 20);
    }
}

TEST(Paper, StrikesLandOnTheirOwnSheet) {
    Paper paper(0.8);
    paper.strike(strike_of('X', 1, Paper::sheet_height + 1));
    EXPECT_EQ(paper.sheet_count(), 2);
    EXPECT_EQ(darkest(paper.render_sheet(0)), 0xFF);  // the first sheet went through blank
    const std::vector<std::uint32_t> second = paper.render_sheet(1);
    EXPECT_LT(darkest(second), 0x80);
    // The ink lies at the glyph's place: 1 inch in and 1 inch down.
    const int x = Paper::dots_per_inch * 1 + 2, y = Paper::dots_per_inch * 1 + 2;  // X's top-left dot
    EXPECT_LT(second[static_cast<std::size_t>(y) * Paper::pixel_width + x] & 0xFF, 0xC0);
    EXPECT_EQ(second[static_cast<std::size_t>(y + 40) * Paper::pixel_width + x] & 0xFF, 0xFFu);
}

TEST(Paper, AStrikeAcrossThePerforationInksBothSheets) {
    Paper paper(0.8);
    paper.strike(strike_of(0xDB, 1, Paper::sheet_height - 0.05));  // a full block
    EXPECT_EQ(paper.sheet_count(), 2);
    EXPECT_LT(darkest(paper.render_sheet(0)), 0x80);
    EXPECT_LT(darkest(paper.render_sheet(1)), 0x80);
}

TEST(Paper, ANoteIsMadeOnceAtItsPlaceAndShowsOnItsSheet) {
    Paper once(0.8), twice(0.8);
    once.note(0.5, 1, "BEL");
    for (int i = 0; i < 2; ++i) twice.note(0.5, 1, "BEL");
    twice.note(0.5, 1.5, "BEL");
    EXPECT_EQ(twice.notes().size(), 2u);
    EXPECT_EQ(once.sheet_count(), 1);  // a sheet with only a note is a page, marked
    const std::vector<std::uint32_t> sheet = once.render_sheet(0);
    EXPECT_TRUE(std::any_of(sheet.begin(), sheet.end(), [](std::uint32_t p) { return p != 0xFFFFFF; }));
    const int upper_rows = Paper::dots_per_inch * 5 / 4;  // above the second note
    EXPECT_EQ(twice.render_rows(0, 0, upper_rows), once.render_rows(0, 0, upper_rows));
}

// Struck over and over at one place, the paper keeps one sheet of ink and
// only the latest strikes for reading back.
TEST(Paper, EndlessStrikesKeepOneSheetOfInk) {
    Paper paper(0.8);
    const std::size_t total = 2 * Paper::strikes_kept + 10;
    for (std::size_t i = 0; i < total; ++i) paper.strike(strike_of('.', 1 + static_cast<double>(i % 7) / 120, 1));
    EXPECT_LT(paper.strikes().size(), 2 * Paper::strikes_kept);
    EXPECT_GE(paper.strikes().size(), Paper::strikes_kept);
    EXPECT_EQ(paper.strikes().back().x, 1 + static_cast<double>((total - 1) % 7) / 120);
    EXPECT_EQ(paper.sheets_inked(), 1);
    EXPECT_LE(paper.bands_inked(), 2);  // the ink of a few rows, not of the whole sheet
    EXPECT_EQ(darkest(paper.render_sheet(0)), 0x26u);  // as dark as the ink goes
}

// However many blank sheets lie between, each is rendered only as it is taken.
TEST(Paper, FinishedSheetsAreTakenOneAtATimeBlankOnesToo) {
    Paper paper(0.8);
    paper.strike(strike_of('A', 1, 1));
    paper.strike(strike_of('A', 1, 40 * Paper::sheet_height + 1));
    paper.settled_above(41 * Paper::sheet_height);
    for (int sheet = 0; sheet <= 40; ++sheet) {
        const std::optional<pc::FinishedSheet> taken = paper.take_finished_sheet();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->number, sheet);
        EXPECT_EQ(darkest(taken->colours()) == 0xFF, sheet != 0 && sheet != 40) << sheet;
        if (sheet == 0) {
            EXPECT_LT(taken->rows.size(), std::size_t{Paper::pixel_width} * 40) << "a row like the one above kept once";
        }
        EXPECT_EQ(paper.sheets_inked(), sheet < 40 ? 1 : 0);  // a sheet's ink goes with it
    }
    EXPECT_FALSE(paper.take_finished_sheet());
    EXPECT_EQ(paper.sheets_inked(), 0);
}

// A glyph struck just past the right edge still spills a sliver of ink onto
// the sheet's last column, and that makes the sheet a page.
TEST(Paper, InkSpillingOverTheEdgeLandsAndCounts) {
    Paper paper(0.8);
    paper.strike(strike_of(0xDB, Paper::sheet_width, 1));  // a full block
    EXPECT_EQ(paper.sheet_count(), 1);
    const std::vector<std::uint32_t> sheet = paper.render_sheet(0);
    const std::size_t row = Paper::dots_per_inch + 4;
    EXPECT_LT(sheet[row * Paper::pixel_width + Paper::pixel_width - 1] & 0xFF, 0xFFu);
}

TEST(Paper, TheLogKeepsItsFirstLinesAndSaysWhereItStops) {
    Paper paper(0.8);
    for (std::size_t i = 0; i < Paper::log_limit + 50; ++i) paper.log("line " + std::to_string(i));
    ASSERT_EQ(paper.log_lines().size(), Paper::log_limit + 1);
    EXPECT_EQ(paper.log_lines()[Paper::log_limit - 1], "line " + std::to_string(Paper::log_limit - 1));
    EXPECT_NE(paper.log_lines().back().find("the log stops here"), std::string::npos);
}

TEST(Paper, WritesLetterSizePagesAndTheLog) {
    Paper paper(0.8);
    paper.strike(strike_of('A', 1, 1));
    paper.log("bell");
    const std::string directory = scratch_dir("paper-pages").string();
    std::filesystem::create_directories(directory);
    // printout.pdf where qpdf is there to make it.
    std::vector<std::string> names{"page-1.png", "printout.pdf", "printer-log.txt"};
    if (!pc::PrintoutPdf::available()) names.erase(names.begin() + 1);
    EXPECT_EQ(write_paper(paper, directory), names);
    std::ifstream png(directory + "/page-1.png", std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(be32(16), Paper::pixel_width);
    EXPECT_EQ(be32(20), Paper::pixel_height);
    EXPECT_EQ(Paper::pixel_width, 8.5 * Paper::dots_per_inch);
    EXPECT_EQ(Paper::pixel_height, 11 * Paper::dots_per_inch);
    std::ifstream log(directory + "/printer-log.txt");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "bell");
}

}  // namespace

// A sheet of more shades than a palette holds leaves the paper as the colours
// of its pixels; one with fewer, as palette numbers. Either way the same
// pixels as render_sheet.
TEST(Paper, FinishedSheetsAreNumberedWhereAPaletteHoldsThem) {
    for (const int overstrikes : {2, 40}) {
        SCOPED_TRACE(overstrikes);
        Paper paper(0.3);
        for (int i = 0; i < overstrikes; ++i) {
            // Struck over itself a little further on each time: the shades multiply.
            paper.strike(strike_of('#', 1 + i / 317.0, 1 + i / 291.0));
            paper.strike(strike_of('O', 3 + i / 211.0, 1 + i / 173.0, Pen::smooth));
        }
        paper.settle_all();
        const std::vector<std::uint32_t> expected = paper.render_sheet(0);
        const std::optional<pc::FinishedSheet> taken = paper.take_finished_sheet();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->row_at.empty(), overstrikes == 40) << taken->palette.size() << " colours";
        EXPECT_TRUE(taken->colours() == expected);
    }
}

namespace {

// What each strike keeps of the light, multiplied pixel by pixel in the
// order struck, as colours: the paper written out plainly (sheet 0 only).
std::vector<std::uint32_t> products_of(const std::vector<pc::Strike>& strikes, double ink) {
    std::vector<float> light(static_cast<std::size_t>(Paper::pixel_width) * Paper::pixel_height, 1.0f);
    pc::Imprints imprints;
    for (const pc::Strike& s : strikes) {
        const double x = s.x * Paper::dots_per_inch, y = s.y * Paper::dots_per_inch;
        const int whole_x = static_cast<int>(std::floor(x)), whole_y = static_cast<int>(std::floor(y));
        const pc::Imprint& imprint = imprints.of({s.rows, s.pen, x - whole_x, y - whole_y,
                                                  s.column_pitch * Paper::dots_per_inch, s.row_pitch * Paper::dots_per_inch});
        for (int row = 0; row < imprint.height; ++row) {
            for (int column = 0; column < imprint.width; ++column) {
                const int px = whole_x + imprint.left + column, py = whole_y + imprint.top + row;
                const std::uint8_t samples = imprint.samples[static_cast<std::size_t>(row * imprint.width + column)];
                if (samples == 0 || px < 0 || py < 0 || px >= Paper::pixel_width || py >= Paper::pixel_height) continue;
                light[static_cast<std::size_t>(py) * Paper::pixel_width + static_cast<std::size_t>(px)] *=
                    static_cast<float>(1.0 - ink * (static_cast<float>(samples) / 16));
            }
        }
    }
    std::vector<std::uint32_t> colours(light.size());
    std::transform(light.begin(), light.end(), colours.begin(), [](float amount) {
        std::uint32_t colour = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const double from = (0x1A1A26 >> shift) & 0xFF, to = 0xFF;  // the ribbon's ink to bare paper
            colour |= static_cast<std::uint32_t>(std::lround(from + (to - from) * amount)) << shift;
        }
        return colour;
    });
    return colours;
}

}  // namespace

// However many shades a sheet's ink comes in (past 256 the paper holds each
// pixel's light instead), it renders as the products of its strikes.
TEST(Paper, EveryShadeIsTheProductOfItsStrikes) {
    for (const int overstrikes : {3, 40}) {
        SCOPED_TRACE(overstrikes);
        Paper paper(0.3);
        std::vector<pc::Strike> strikes;
        for (int i = 0; i < overstrikes; ++i) {
            strikes.push_back(strike_of('#', 1 + i / 317.0, 1 + i / 291.0));
            strikes.push_back(strike_of('O', 3 + i / 211.0, 1 + i / 173.0, Pen::smooth));
            // Some struck after the paper was read: the shades go on from there.
            if (i == overstrikes / 2) {
                EXPECT_EQ(paper.sheet_count(), 1);
            }
            paper.strike(strikes[strikes.size() - 2]);
            paper.strike(strikes.back());
        }
        EXPECT_TRUE(paper.render_sheet(0) == products_of(strikes, 0.3));
    }
}
