// Printed pages: page-N.png in the fewest bits its colours need, the very
// picture of the sheet; printout.pdf with every sheet a page at paper size,
// drawing the same compressed data, unsmoothed, so that a reader rendering
// it at the sheet's own resolution gives page-N.png pixel for pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/paper.h"
#include "frontends/capture/capture.h"
#include "frontends/capture/packed_picture.h"
#include "frontends/capture/png_writer.h"
#include "frontends/capture/printout_pdf.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using pc::PackedPicture;
using pc::Paper;
using pc::PrintoutPdf;

// Binary mode keeps each byte as it is in the file, which the chunk offsets and the PDF stream
// lengths rely on. A file that cannot be opened gives an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Moves on by one character after each match, so overlapping matches would be counted too.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The defaults are also what read_png returns when libpng refuses the file: no size, no pixels and
// a colour type of -1, so a comparison with a real sheet fails.
struct Png {
    int width = 0, height = 0, bit_depth = 0, colour_type = -1;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::string image_data;             // the IDAT chunks joined
};

// Read by libpng, and its chunks walked for the header and the image data.
Png read_png(const fs::path& path) {
    Png png;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
    // Asking libpng for plain RGB turns grey and palette pictures into the same form, so the
    // pixels compare directly whatever the packing. It also hides the stored bit depth, which is
    // why the raw bytes are read again further down.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return png;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) png.pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    const std::string bytes = read_text(path);
    // Chunk lengths are stored with the high byte first. Each byte goes through unsigned char,
    // since a plain char of 0x80 or more could be negative and would spoil the bits above it.
    auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                          static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
    };
    // Starts after the 8-byte PNG signature. A chunk is a 4-byte length, a 4-byte type, the data
    // and a 4-byte checksum, so the next one is 12 + length further on: IHDR at 8 with 13 bytes of
    // data puts the next chunk at 33.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = be32(at);
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "IHDR") {
            // IHDR's data starts 8 bytes into the chunk with width and height, 4 bytes each, so
            // the bit depth is at 16 and the colour type at 17.
            png.bit_depth = static_cast<unsigned char>(bytes[at + 16]);
            png.colour_type = static_cast<unsigned char>(bytes[at + 17]);
        }
        // A PNG may split its compressed data over several IDAT chunks. Only the joined data can
        // be compared with a PDF image stream.
        if (type == "IDAT") png.image_data += bytes.substr(at + 8, length);
        at += 12 + length;
    }
    return png;
}

// The streams of the document's images, in order.
std::vector<std::string> image_streams(const std::string& pdf) {
    std::vector<std::string> streams;
    for (std::size_t at = pdf.find("/Subtype /Image"); at != std::string::npos; at = pdf.find("/Subtype /Image", at + 1)) {
        // The 8 and the 7 skip the searched words themselves, "/Length " and "stream" with its
        // line end. The length in the dictionary decides where the data stops, because compressed
        // bytes could happen to spell the closing keyword. std::stoul stops at the first character
        // after the digits, so 12 characters may run past the number.
        const std::size_t length_at = pdf.find("/Length ", at) + 8;
        const std::size_t start = pdf.find("stream\n", at) + 7;
        streams.push_back(pdf.substr(start, std::stoul(pdf.substr(length_at, 12))));
    }
    return streams;
}

pc::Strike strike_of(std::uint8_t code, double x, double y) {
    return {code, pc::glyph_rows(code), x, y, 1.0 / 80, 1.0 / 72, pc::Pen::dots};
}

// The process's own folder, so that two test runs side by side cannot meet.
fs::path fresh_directory(const std::string& name) {
    const fs::path directory = scratch_dir(name);
    fs::create_directories(directory);
    return directory;
}

// A zero status means the shell found the tool and it ran. Its output is discarded to keep the
// test log readable.
bool have_pdftocairo() { return std::system("pdftocairo -v >/dev/null 2>&1") == 0; }

// Every number of colours a picture may need, grey or not, in widths that
// leave a part-filled byte at a row's end: the PNG is the same picture.
TEST(PackedPicture, EachPictureInTheFewestBitsItsColoursNeedIsTheSamePicture) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> colours;  // used in turn along each row
        PackedPicture::Colours packed_as;
        int bit_depth;
    };
    // Multiplying by 0x010101 copies one level into red, green and blue. greys(4, 85) gives levels
    // 0, 85, 170 and 255, exactly the four that two-bit grey can express; the case with 0x80 is
    // not among them and so needs a palette.
    auto greys = [](int count, std::uint32_t step) {
        std::vector<std::uint32_t> levels;
        for (int i = 0; i < count; ++i) levels.push_back(static_cast<std::uint32_t>(i) * step * 0x010101u);
        return levels;
    };
    // Distinct colours with red fixed at 0x40: number 1 is 0x400010 and number 16 is 0x400100.
    // Even number 256, 0x401000, is not a grey, so these cases can only become a palette or RGB.
    auto spread = [](int count) {
        std::vector<std::uint32_t> colours;
        for (int i = 0; i < count; ++i) colours.push_back(0x400000 | static_cast<std::uint32_t>(i) << 4);
        return colours;
    };
    const std::vector<Case> cases = {
        {"bare paper", {0xFFFFFF}, PackedPicture::Colours::grey, 1},
        {"black on white", {0xFFFFFF, 0x000000}, PackedPicture::Colours::grey, 1},
        {"four exact greys", greys(4, 85), PackedPicture::Colours::grey, 2},
        {"greys that two bits cannot hold", {0xFFFFFF, 0x808080, 0x000000}, PackedPicture::Colours::palette, 2},
        {"many greys", greys(200, 1), PackedPicture::Colours::grey, 8},
        {"ink and paper", {0xFFFFFF, 0x1A1A26}, PackedPicture::Colours::palette, 1},
        {"four colours", spread(4), PackedPicture::Colours::palette, 2},
        {"sixteen colours", spread(16), PackedPicture::Colours::palette, 4},
        {"seventeen colours", spread(17), PackedPicture::Colours::palette, 8},
        {"256 colours", spread(256), PackedPicture::Colours::palette, 8},
        {"257 colours", spread(257), PackedPicture::Colours::rgb, 8},
    };
    const fs::path directory = fresh_directory("packed-pictures");
    // At one bit a pixel, 13 pixels take two bytes with three bits left over, while 16 fill two
    // bytes exactly.
    for (const int width : {13, 16}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(width) + " wide");
            // Tall enough for all 257 colours to appear. Rows come in pairs, so 60 rows hold 30
            // different stretches of the colour sequence, and at 13 wide that is 390 places. With
            // fewer than 257 places the last case would no longer need RGB.
            const int height = 60;
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Rows that repeat the row above, and rows that do not.
                    const std::size_t turn = static_cast<std::size_t>(x + (y / 2) * width);
                    pixels.push_back(c.colours[turn % c.colours.size()]);
                }
            }
            const PackedPicture packed = pc::pack_picture(width, height, pixels);
            EXPECT_EQ(packed.colours, c.packed_as);
            EXPECT_EQ(packed.bit_depth, c.bit_depth);
            const fs::path path = directory / "picture.png";
            pc::write_packed_png(path.string(), packed);
            const Png png = read_png(path);
            EXPECT_EQ(png.width, width);
            EXPECT_EQ(png.height, height);
            EXPECT_EQ(png.bit_depth, c.bit_depth);
            // Compared inside EXPECT_TRUE, so a mismatch reports one line instead of printing the
            // pixel vectors.
            EXPECT_TRUE(png.pixels == pixels);

            // Given as a palette and its distinct rows, the same picture packs to the same bytes.
            if (c.colours.size() > 256) continue;
            std::vector<std::uint32_t> palette, row_at;
            std::vector<std::uint8_t> rows;
            for (int y = 0; y < height; ++y) {
                const auto row = pixels.begin() + y * width;
                // The first row is never compared with one above it, so row_at already has an
                // entry when a repeated row copies the last.
                if (y > 0 && std::equal(row, row + width, row - width)) {
                    row_at.push_back(row_at.back());
                    continue;
                }
                // Taken before the row's own bytes are added, so it is the number of distinct rows
                // stored so far. With 257 colours excluded and black on white at 13 wide, rows 0
                // and 1 get place 0; rows 2 and 3 start on the other colour and get place 1.
                row_at.push_back(static_cast<std::uint32_t>(rows.size()) / static_cast<std::uint32_t>(width));
                for (auto colour = row; colour != row + width; ++colour) {
                    auto place = std::find(palette.begin(), palette.end(), *colour);
                    // insert may move the palette's storage, so place has to be taken from its
                    // result before the index is worked out. Colours are numbered in the order
                    // they first appear.
                    if (place == palette.end()) place = palette.insert(palette.end(), *colour);
                    // One byte is enough for the index, as cases with more than 256 colours have
                    // already been left out.
                    rows.push_back(static_cast<std::uint8_t>(place - palette.begin()));
                }
            }
            const PackedPicture from_rows = pc::pack_picture(width, palette, rows, row_at);
            EXPECT_EQ(from_rows.colours, packed.colours);
            EXPECT_EQ(from_rows.palette, packed.palette);
            // Equal compressed bytes show that both ways of calling pack_picture agree on colour
            // numbers and row contents, not merely on how the picture looks.
            EXPECT_EQ(from_rows.deflated, packed.deflated);
        }
    }
    // A 4 by 4 picture needs 16 pixels and gets 15.
    EXPECT_THROW(pc::pack_picture(4, 4, std::vector<std::uint32_t>(15)), std::invalid_argument);
    EXPECT_THROW(pc::pack_picture(4, {0xFFFFFF}, std::vector<std::uint8_t>(4), {0, 1}), std::invalid_argument);  // no row 1
    EXPECT_THROW(pc::pack_picture(4, {0xFFFFFF}, std::vector<std::uint8_t>{0, 0, 1, 0}, {0}),
                 std::invalid_argument);  // no colour 1
}

// A sheet is mostly runs of rows like the one above, of every length: at its
// top, its foot, between rows of ink, and across the parts compressed side
// by side. Each decodes to the very picture, in every depth.
TEST(PackedPicture, RunsOfRepeatedRowsOfAnyLengthAreTheSamePicture) {
    // A run of 0 puts two blocks of ink directly together. The 60 blocks go through these 14
    // lengths four times and then use the first four again.
    const std::vector<std::size_t> runs = {300, 0, 1, 3, 4, 5, 6, 15, 16, 17, 31, 33, 64, 200};
    const fs::path directory = fresh_directory("packed-runs");
    for (const auto& [wide, shades] : std::vector<std::pair<int, int>>{{Paper::pixel_width, 40}, {13, 2}, {16, 16}}) {
        const int width = wide, colours = shades;  // for the lambdas
        SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(colours) + " colours");
        std::vector<std::uint32_t> pixels;
        // Each new seed shifts the colours by 7, which is no multiple of 2, 16 or 40. An ink row
        // therefore always differs from the row above it, and the repeats come only from
        // repeat_row.
        auto add_row = [&](std::size_t seed) {
            for (int x = 0; x < width; ++x)
                pixels.push_back(0x400000 |
                                 static_cast<std::uint32_t>((seed * 7 + static_cast<std::size_t>(x)) % colours) << 4);
        };
        auto repeat_row = [&](std::size_t times) {
            for (std::size_t i = 0; i < times; ++i) pixels.insert(pixels.end(), pixels.end() - width, pixels.end());
        };
        // Enough rows of ink for several parts at the widest, each block of them followed by a run.
        std::size_t seed = 0;
        for (int block = 0; block < 60; ++block) {
            for (int row = 0; row < 5; ++row) add_row(seed++);
            repeat_row(runs[static_cast<std::size_t>(block) % runs.size()]);
        }
        repeat_row(500);  // to the foot
        // Works out at 3884 rows: 300 of ink, 3084 from the runs between them and 500 at the foot.
        const int height = static_cast<int>(pixels.size()) / width;
        const PackedPicture packed = pc::pack_picture(width, height, pixels);
        const fs::path path = directory / "picture.png";
        pc::write_packed_png(path.string(), packed);
        const Png png = read_png(path);
        EXPECT_EQ(png.height, height);
        EXPECT_TRUE(png.pixels == pixels);
    }
}

TEST(PrintoutPdf, EverySheetIsAPageAtPaperSizeDrawingItsPngsDataUnsmoothed) {
    if (!PrintoutPdf::available()) GTEST_SKIP() << "built or run without qpdf: no printout.pdf";
    Paper paper(0.8);
    paper.strike(strike_of('A', 1, 1));
    paper.strike(strike_of('A', 1, 1));  // struck twice: darker
    paper.note(0.2, 1, "bel");
    paper.strike(strike_of('B', 2, 2 * Paper::sheet_height + 3));  // the second sheet goes through blank
    const fs::path directory = fresh_directory("printout-pdf");
    // The order counts as well as the names: sheets by number, then the PDF. The note on the paper
    // adds no file of its own.
    EXPECT_EQ(write_paper(paper, directory.string()),
              (std::vector<std::string>{"page-1.png", "page-2.png", "page-3.png", "printout.pdf"}));

    const std::string pdf = read_text(directory / "printout.pdf");
    // Searching backwards from position 0 tests the beginning only. This has to be an assertion,
    // because taking the last six characters of an empty string on the next line would throw.
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    // The space after "/Page" keeps the page tree's "/Type /Pages" out of the count.
    EXPECT_EQ(count_of(pdf, "/Type /Page "), 3u);
    // A point is 1/72 inch, so 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_EQ(count_of(pdf, "/MediaBox [ 0 0 612 792 ]"), 3u) << "8.5 x 11 inches in points";
    EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos) << "the same printout makes the same file";
    EXPECT_EQ(pdf.find("/Interpolate"), std::string::npos) << "the dots drawn as they are";
    const std::vector<std::string> streams = image_streams(pdf);
    // Stops the test here if an image is missing, since the loop indexes streams by sheet.
    ASSERT_EQ(streams.size(), 3u);
    for (int sheet = 0; sheet < 3; ++sheet) {
        SCOPED_TRACE("page " + std::to_string(sheet + 1));
        const Png png = read_png(directory / ("page-" + std::to_string(sheet + 1) + ".png"));
        EXPECT_TRUE(png.pixels == paper.render_sheet(sheet));
        EXPECT_TRUE(streams[static_cast<std::size_t>(sheet)] == png.image_data) << "compressed once for both";
    }
    EXPECT_EQ(read_png(directory / "page-2.png").bit_depth, 1) << "a blank sheet, one bit a pixel";
}

TEST(PrintoutPdf, TheSamePrintoutMakesTheSameFile) {
    if (!PrintoutPdf::available()) GTEST_SKIP() << "built or run without qpdf: no printout.pdf";
    std::vector<std::string> files;
    // The two runs write to folders with different names, so a path that found its way into the
    // file would show as a difference, just as a time would.
    for (const char* name : {"printout-pdf-again-1", "printout-pdf-again-2"}) {
        Paper paper(0.8);
        paper.strike(strike_of('Q', 1, 1));
        paper.strike(strike_of('R', 2, Paper::sheet_height + 2));
        const fs::path directory = fresh_directory(name);
        write_paper(paper, directory.string());
        files.push_back(read_text(directory / "printout.pdf"));
    }
    EXPECT_TRUE(files[0] == files[1]);
    // The document information is present, so the files are equal with it and not for want of it.
    EXPECT_NE(files[0].find("/Info"), std::string::npos);
}

// A reader that no one here wrote, at the sheets' own 144 dots an inch.
// (poppler's own rasteriser, pdftoppm, smooths every image it draws at less
// than four times its size, asked to or not; its cairo one does as told.)
TEST(PrintoutPdf, RenderedAtTheSheetsResolutionItIsPageNPngPixelForPixel) {
    if (!PrintoutPdf::available()) GTEST_SKIP() << "built or run without qpdf: no printout.pdf";
    if (!have_pdftocairo()) GTEST_SKIP() << "pdftocairo (poppler-utils) not installed";
    Paper paper(0.8);
    // Letters start again at 'A' after 'Z'. The offsets of 0.01 inch are 1.44 dots at 144 to the
    // inch, so the strikes do not all fall on whole dots.
    for (int i = 0; i < 40; ++i) paper.strike(strike_of(static_cast<std::uint8_t>('A' + i % 26), 0.5 + i * 0.1, 1 + (i % 3) * 0.01));
    paper.strike({'W', pc::glyph_rows('W'), 1, 2, 1.0 / 10, 1.0 / 72, pc::Pen::smooth});
    paper.note(0.1, 3, "bel");
    const fs::path directory = fresh_directory("printout-pdf-rendered");
    write_paper(paper, directory.string());
    // The resolution has to be the sheet's own, 144, or the two pictures would differ in size. The
    // quotes keep a folder name with spaces in one piece.
    const std::string command = "pdftocairo -r 144 -png '" + (directory / "printout.pdf").string() + "' '" +
                                (directory / "rendered").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Png rendered = read_png(directory / "rendered-1.png");
    const Png page = read_png(directory / "page-1.png");
    // The sizes are asserted first because the loop below uses the page's pixel count to index the
    // rendered picture.
    ASSERT_EQ(rendered.width, Paper::pixel_width);
    ASSERT_EQ(rendered.height, Paper::pixel_height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < page.pixels.size(); ++i) differing += rendered.pixels[i] != page.pixels[i];
    EXPECT_EQ(differing, 0u);
}

TEST(PrintoutPdf, AFileThatCannotBeWrittenIsReported) {
    if (!PrintoutPdf::available()) GTEST_SKIP() << "built or run without qpdf: no printout.pdf";
    const PackedPicture white =
        pc::pack_picture(Paper::pixel_width, Paper::pixel_height,
                         std::vector<std::uint32_t>(static_cast<std::size_t>(Paper::pixel_width) * Paper::pixel_height, 0xFFFFFF));
    // Two kinds of failure: the first path has no folder to create the file in, while /dev/full
    // can be opened on Linux but refuses each write for lack of space.
    for (const char* path : {"/nonexistent-directory/printout.pdf", "/dev/full"}) {
        // Constructed outside the try block, so the error is expected from add_page or finish. An
        // exception from the constructor would fail the test.
        PrintoutPdf pdf(path);
        try {
            pdf.add_page(white, Paper::dots_per_inch);
            pdf.finish();
            FAIL() << "no error writing " << path;
        } catch (const std::runtime_error& failure) {
            EXPECT_NE(std::string(failure.what()).find(std::string("cannot write ") + path), std::string::npos)
                << failure.what();
        }
    }
}

}  // namespace
