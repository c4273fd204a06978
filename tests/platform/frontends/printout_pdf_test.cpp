// printout.pdf: every printed sheet a page at paper size, its picture the
// very pixels of page-N.png.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/paper.h"
#include "frontends/capture/capture.h"
#include "frontends/capture/printout_pdf.h"

namespace {

using pc::Paper;
using pc::PrintoutPdf;

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The RGB bytes of each page-sized image in the document, in order. cairo
// writes a sheet in RGB, or in grey (down to one bit a pixel) where it holds
// no colour.
std::vector<std::string> images_of(const std::string& pdf) {
    std::vector<std::string> images;
    const std::size_t width = Paper::pixel_width, height = Paper::pixel_height;
    for (std::size_t at = pdf.find("/Subtype /Image"); at != std::string::npos;
         at = pdf.find("/Subtype /Image", at + 1)) {
        const std::size_t start = pdf.find("stream\n", at) + 7;
        const std::size_t end = pdf.find("endstream", start);
        const std::string dictionary = pdf.substr(at, start - at);
        const bool grey = dictionary.find("/DeviceGray") != std::string::npos;
        const bool one_bit = dictionary.find("/BitsPerComponent 1\n") != std::string::npos;
        std::string data(width * height * 3 + 1, '\0');
        uLongf size = data.size();
        if (uncompress(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(pdf.data() + start),
                       end - start) != Z_OK) {
            return {};
        }
        data.resize(size);
        std::string rgb;
        for (std::size_t y = 0; y < height && grey; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                const auto byte = static_cast<unsigned char>(one_bit ? data[y * ((width + 7) / 8) + x / 8] : data[y * width + x]);
                const char level = static_cast<char>(one_bit ? ((byte >> (7 - x % 8)) & 1) * 0xFF : byte);
                rgb.append(3, level);
            }
        }
        images.push_back(grey ? rgb : data);
    }
    return images;
}

std::string rgb_of(const std::vector<std::uint32_t>& pixels) {
    std::string rgb;
    for (std::uint32_t pixel : pixels) {
        rgb += static_cast<char>(pixel >> 16 & 0xFF);
        rgb += static_cast<char>(pixel >> 8 & 0xFF);
        rgb += static_cast<char>(pixel & 0xFF);
    }
    return rgb;
}

pc::Strike strike_of(std::uint8_t code, double x, double y) {
    return {code, pc::glyph_rows(code), x, y, 1.0 / 80, 1.0 / 72, pc::Pen::dots};
}

TEST(PrintoutPdf, EverySheetIsAPageAtPaperSizeWithThePagesPicture) {
    if (!PrintoutPdf::available()) GTEST_SKIP() << "built without cairo: no PDF";
    Paper paper(0.8);
    paper.strike(strike_of('A', 1, 1));
    paper.strike(strike_of('B', 2, 2 * Paper::sheet_height + 3));  // the second sheet goes through blank
    const std::string directory = ::testing::TempDir() + "/printout-pdf";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    EXPECT_EQ(write_paper(paper, directory),
              (std::vector<std::string>{"page-1.png", "page-2.png", "page-3.png", "printout.pdf"}));

    const std::string pdf = read_text(directory + "/printout.pdf");
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(count_of(pdf, "/Type /Page\n") + count_of(pdf, "/Type /Page %"), 3u);
    EXPECT_EQ(count_of(pdf, "/MediaBox [ 0 0 612 792 ]"), 3u) << "8.5 x 11 inches in points";
    EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos) << "the same printout makes the same file";
    const std::vector<std::string> images = images_of(pdf);
    ASSERT_EQ(images.size(), 3u);
    for (int sheet = 0; sheet < 3; ++sheet) {
        EXPECT_TRUE(images[static_cast<std::size_t>(sheet)] == rgb_of(paper.render_sheet(sheet))) << "page " << sheet + 1;
    }
}

TEST(PrintoutPdf, AFileThatCannotBeWrittenIsReported) {
    if (!PrintoutPdf::available()) GTEST_SKIP() << "built without cairo: no PDF";
    const std::vector<std::uint32_t> white(static_cast<std::size_t>(Paper::pixel_width) * Paper::pixel_height,
                                           0xFFFFFF);
    PrintoutPdf pdf("/nonexistent-directory/printout.pdf");
    try {
        pdf.add_page(Paper::pixel_width, Paper::pixel_height, Paper::dots_per_inch, white);
        pdf.finish();
        FAIL() << "no error";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("cannot write /nonexistent-directory/printout.pdf"),
                  std::string::npos)
            << failure.what();
    }
}

}  // namespace
