// printout_pdf.h - the printed sheets as one PDF document, each page at the
// size of its paper.
//
// Each page is one image filling the page, the sheet's PNG data as it is
// (FlateDecode with the PNG predictors, packed_picture.h), drawn without
// smoothing: at the sheet's own resolution a viewer shows the very pixels of
// page-N.png, and enlarged, the dots stay sharp. Pages are written as they
// come, so a long printout never sits in memory whole; the document holds
// no time of making, so the same printout gives the same file. It is
// written under a temporary name and appears whole at finish (output_file.h);
// one never finished leaves nothing.
//
//   PrintoutPdf pdf(directory + "/printout.pdf");
//   pdf.add_page(pack_picture(width, height, pixels), Paper::dots_per_inch);
//   pdf.finish();   // throws std::runtime_error naming the file on a write error
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/capture/output_file.h"

namespace pc {

struct PackedPicture;

class PrintoutPdf {
public:
    explicit PrintoutPdf(std::string path);
    ~PrintoutPdf();
    PrintoutPdf(const PrintoutPdf&) = delete;
    PrintoutPdf& operator=(const PrintoutPdf&) = delete;

    // One sheet, its picture at `dots_per_inch`. The file is made with the first page.
    void add_page(const PackedPicture& picture, int dots_per_inch);

    // Completes the file; without pages, writes none.
    void finish();

private:
    void put(const std::string& text);
    void put(const std::uint8_t* data, std::size_t size);
    void begin_object(std::size_t number);
    [[noreturn]] void fail(const std::string& reason) const;

    std::string path_;
    std::unique_ptr<WholeFile> file_;
    std::uint64_t written_ = 0;
    std::vector<std::uint64_t> offsets_;  // of objects 1, 2, ...: where each begins
    std::vector<std::size_t> pages_;      // the page objects' numbers
};

}  // namespace pc
