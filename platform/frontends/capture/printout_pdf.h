// printout_pdf.h - the printed sheets as one PDF document, each page at the
// size of its paper.
//
// Each page is one image filling the page, the sheet's PNG data as it is
// (FlateDecode with the PNG predictors, packed_picture.h), drawn without
// smoothing: at the sheet's own resolution a viewer shows the very pixels of
// page-N.png, and enlarged, the dots stay sharp. qpdf makes the document
// (loaded when the first page comes, qpdf_library.h) and keeps each page's
// compressed picture until finish writes them all, untouched; the document
// holds no time of making and an /ID drawn from its content, so the same
// printout gives the same file. It is written under a temporary name and
// appears whole at finish (output_file.h); one never finished leaves nothing.
// Where qpdf is not there, built or installed, available() is false and no
// file is made. prepare() starts loading qpdf beside the run as soon as a
// printout is likely (the printer's first byte); pages added before it has loaded wait for it,
// so that the sheets' own files are not held up.
//
//   PrintoutPdf pdf(directory + "/printout.pdf");
//   pdf.add_page(pack_picture(width, height, pixels), Paper::dots_per_inch);
//   pdf.finish();   // throws std::runtime_error naming the file on a write error
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontends/capture/packed_picture.h"

namespace pc {

class PrintoutPdf {
public:
    // Whether a PDF can be made here: qpdf built in and its library found;
    // why not when not ("built without qpdf", "cannot load libqpdf.so.29: ...").
    static bool available() { return why_not_available().empty(); }
    static std::string why_not_available();
    // Starts loading what the PDF is made with, on a thread of its own.
    static void prepare();

    explicit PrintoutPdf(std::string path);
    ~PrintoutPdf();
    PrintoutPdf(const PrintoutPdf&) = delete;
    PrintoutPdf& operator=(const PrintoutPdf&) = delete;

    // One sheet, its picture at `dots_per_inch`; nothing when not available().
    void add_page(const PackedPicture& picture, int dots_per_inch);

    // Completes the file; without pages, writes none.
    void finish();

private:
    struct Document;
    [[noreturn]] void fail(const std::string& reason) const;
    void make_page(const PackedPicture& picture, int dots_per_inch);
    void make_waiting_pages();  // in the order they came

    std::string path_;
    std::unique_ptr<Document> document_;  // from the first page until finish
    std::vector<std::pair<PackedPicture, int>> waiting_;  // pages added while qpdf was loading
};

}  // namespace pc
