// printout_pdf.h - the printed sheets as one PDF document, each page at the
// size of its paper.
//
// Pages are added as they are rendered and written out at once, so a long
// printout never sits in memory whole. Built with cairo where it was found
// at configure time; without it, available() is false and nothing is
// written.
//
//   PrintoutPdf pdf(directory + "/printout.pdf");
//   pdf.add_page(Paper::pixel_width, Paper::pixel_height, Paper::dots_per_inch, pixels);
//   pdf.finish();   // throws std::runtime_error naming the file on a write error
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

class PrintoutPdf {
public:
    static bool available();

    explicit PrintoutPdf(std::string path);
    ~PrintoutPdf();
    PrintoutPdf(const PrintoutPdf&) = delete;
    PrintoutPdf& operator=(const PrintoutPdf&) = delete;

    // One sheet, `width` x `height` pixels of 0xRRGGBB at `dots_per_inch`.
    void add_page(int width, int height, int dots_per_inch, const std::vector<std::uint32_t>& pixels);

    // Completes the file; without pages, writes none.
    void finish();

private:
    std::string path_;
    void* surface_ = nullptr;  // the cairo PDF surface, from the first page on
};

}  // namespace pc
