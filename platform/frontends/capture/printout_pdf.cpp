/*
 * Builds a PDF in memory through qpdf, one page for each packed picture, and writes it to disk in
 * one go at the end. add_page keeps a copy of the picture while the library is still loading;
 * otherwise it makes the page at once, after those that waited, so pages stay in the order they
 * were added. The first page made creates the document. finish makes what still waits, has qpdf
 * write into memory and passes the bytes to WholeFile. Without TALVANE_HAVE_QPDF the same methods
 * exist but make nothing.
 */
#include "frontends/capture/printout_pdf.h"

#include <stdexcept>
#include <utility>

#include "frontends/capture/output_file.h"
#include "frontends/capture/packed_picture.h"

#ifdef TALVANE_HAVE_QPDF
#include "frontends/capture/qpdf_library.h"
#endif

namespace pc {

#ifdef TALVANE_HAVE_QPDF

namespace {

constexpr int points_per_inch = 72;

// A length in points: whole where it is whole, else to a ten-thousandth.
std::string points(int pixels, int dots_per_inch) {
    // Counted in ten-thousandths of a point and rounded down; long long keeps the product from
    // overflowing an int. 1441 pixels at 1440 dots per inch give 720500: 72 points and a part of
    // 500.
    const long long scaled = static_cast<long long>(pixels) * points_per_inch * 10000 / dots_per_inch;
    std::string text = std::to_string(scaled / 10000);
    if (const long long part = scaled % 10000; part != 0) {
        // Adding 10000 and dropping the leading 1 keeps the part's own leading zeros: 500 becomes
        // 10500, then "0500", then "05", for 72.05. The part is not zero, so the trimming stops at
        // a digit.
        std::string digits = std::to_string(part + 10000).substr(1);
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

std::string colour_space(const PackedPicture& picture) {
    switch (picture.colours) {
        case PackedPicture::Colours::grey:
            return "/DeviceGray";
        case PackedPicture::Colours::rgb:
            return "/DeviceRGB";
        case PackedPicture::Colours::palette:
            break;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    // The number before the table is the highest index, not the count: 16 colours give 15. Each
    // colour follows as six hex digits, red first, so 0xFFAA00 is written FFAA00.
    std::string table = "[/Indexed /DeviceRGB " + std::to_string(picture.palette.size() - 1) + " <";
    for (const std::uint32_t colour : picture.palette) {
        for (int shift = 20; shift >= 0; shift -= 4) table += hex[(colour >> shift) & 15];
    }
    return table + ">]";
}

}  // namespace

// One document being made, in qpdf's keeping until it is written.
struct PrintoutPdf::Document {
    qpdf_data pdf = qpdf_init();
    Document() {
        // Its errors are read and reported here, not printed.
        qpdf_silence_errors(pdf);
        qpdf_set_suppress_warnings(pdf, QPDF_TRUE);
    }
    ~Document() { qpdf_cleanup(&pdf); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    qpdf_oh object(const std::string& text) { return qpdf_oh_parse(pdf, text.c_str()); }
    void set(qpdf_oh dictionary, const char* key, const std::string& value) {
        qpdf_oh_replace_key(pdf, dictionary, key, object(value));
    }
    // The reason of the last call that failed, or "" when none did.
    std::string error() {
        // Reading the error clears it in qpdf, so a second call returns "" until something else
        // fails.
        if (!qpdf_has_error(pdf)) return "";
        return qpdf_get_error_full_text(pdf, qpdf_get_error(pdf));
    }
};

// Loads the library if that has not happened yet, so the call can block until the loading ends.
std::string PrintoutPdf::why_not_available() {
    std::string why_not;
    return open_qpdf(why_not) ? "" : why_not;
}

void PrintoutPdf::prepare() { start_opening_qpdf(); }

PrintoutPdf::PrintoutPdf(std::string path) : path_(std::move(path)) {}

PrintoutPdf::~PrintoutPdf() = default;

void PrintoutPdf::fail(const std::string& reason) const { throw std::runtime_error("cannot write " + path_ + ": " + reason); }

void PrintoutPdf::add_page(const PackedPicture& picture, int dots_per_inch) {
    if (picture.width <= 0 || picture.height <= 0 || dots_per_inch <= 0) fail("a sheet of no size");
    if (!document_ && !qpdf_settled()) {
        waiting_.emplace_back(picture, dots_per_inch);
        return;
    }
    // Pages that waited go first, or this one would overtake them.
    make_waiting_pages();
    make_page(picture, dots_per_inch);
}

void PrintoutPdf::make_waiting_pages() {
    // The list is emptied before the first page is made, so after a throw no page is made a second
    // time by a later call.
    for (const auto& [picture, dots_per_inch] : std::exchange(waiting_, {})) make_page(picture, dots_per_inch);
}

void PrintoutPdf::make_page(const PackedPicture& picture, int dots_per_inch) {
    if (!document_) {
        if (!available()) return;
        document_ = std::make_unique<Document>();
        if (qpdf_empty_pdf(document_->pdf) & QPDF_ERRORS) fail(document_->error());
        qpdf_oh_replace_key(document_->pdf, qpdf_get_trailer(document_->pdf), "/Info",
                            qpdf_make_indirect_object(document_->pdf,
                                                      document_->object("<< /Creator (Talvane virtual PC printer) >>")));
    }
    Document& doc = *document_;
    const std::string width = points(picture.width, dots_per_inch), height = points(picture.height, dots_per_inch);
    const std::string depth = std::to_string(picture.bit_depth);

    // The PNG's own deflated rows, handed over as already encoded: written as they are.
    const qpdf_oh image = qpdf_oh_new_stream(doc.pdf);
    // A reader needs these values to find the row length when it undoes the PNG filters: 816
    // columns of one 4-bit sample are 408 bytes, after the row's filter byte.
    qpdf_oh_replace_stream_data(doc.pdf, image, picture.deflated.data(), picture.deflated.size(),
                                qpdf_oh_new_name(doc.pdf, "/FlateDecode"),
                                doc.object("<< /Predictor 15 /Colors " + std::to_string(picture.samples_per_pixel()) +
                                           " /BitsPerComponent " + depth + " /Columns " +
                                           std::to_string(picture.width) + " >>"));
    // No /Interpolate: a viewer shows the dots as they are at every zoom.
    const qpdf_oh image_dictionary = qpdf_oh_get_dict(doc.pdf, image);
    doc.set(image_dictionary, "/Type", "/XObject");
    doc.set(image_dictionary, "/Subtype", "/Image");
    doc.set(image_dictionary, "/Width", std::to_string(picture.width));
    doc.set(image_dictionary, "/Height", std::to_string(picture.height));
    doc.set(image_dictionary, "/ColorSpace", colour_space(picture));
    doc.set(image_dictionary, "/BitsPerComponent", depth);

    // PDF draws an image into a square of one unit, so the matrix scales it to the page's width
    // and height in points. /Sheet must match the name in the page's resources below.
    const std::string drawing = "q " + width + " 0 0 " + height + " 0 0 cm /Sheet Do Q\n";
    const qpdf_oh contents = qpdf_oh_new_stream(doc.pdf);
    qpdf_oh_replace_stream_data(doc.pdf, contents, reinterpret_cast<const unsigned char*>(drawing.data()),
                                drawing.size(), doc.object("null"), doc.object("null"));

    const qpdf_oh page = qpdf_make_indirect_object(
        doc.pdf, doc.object("<< /Type /Page /MediaBox [0 0 " + width + " " + height + "] >>"));
    const qpdf_oh resources = doc.object("<< /XObject << >> >>");
    qpdf_oh_replace_key(doc.pdf, qpdf_oh_get_key(doc.pdf, resources, "/XObject"), "/Sheet", image);
    qpdf_oh_replace_key(doc.pdf, page, "/Resources", resources);
    qpdf_oh_replace_key(doc.pdf, page, "/Contents", contents);
    qpdf_add_page(doc.pdf, doc.pdf, page, QPDF_FALSE);
    // The calls above do not report failure one by one; qpdf keeps the error, and this one check
    // covers the whole page.
    if (const std::string error = doc.error(); !error.empty()) fail(error);
    // The handles only; the objects stay in the document.
    qpdf_oh_release_all(doc.pdf);
}

void PrintoutPdf::finish() {
    make_waiting_pages();
    if (!document_) return;
    // Taken out of the member, the document is released however this ends, and a second finish
    // writes nothing.
    const std::unique_ptr<Document> doc = std::move(document_);
    qpdf_init_write_memory(doc->pdf);
    // The streams as they were given: the images not decoded, nothing recompressed.
    qpdf_set_stream_data_mode(doc->pdf, qpdf_s_preserve);
    qpdf_set_compress_streams(doc->pdf, QPDF_FALSE);
    qpdf_set_decode_level(doc->pdf, qpdf_dl_none);
    // An /ID made from the content, and no time of making: the same printout, the same file.
    qpdf_set_deterministic_ID(doc->pdf, QPDF_TRUE);
    if (qpdf_write(doc->pdf) & QPDF_ERRORS) fail(doc->error());
    // The output file is opened only once qpdf has succeeded. The buffer belongs to qpdf, so doc
    // must outlive the write.
    WholeFile file(path_);
    file.write(qpdf_get_buffer(doc->pdf), qpdf_get_buffer_length(doc->pdf));
    file.commit();
}

#else

// Built without qpdf: no PDF is made.
struct PrintoutPdf::Document {};

std::string PrintoutPdf::why_not_available() { return "built without qpdf"; }

void PrintoutPdf::prepare() {}

PrintoutPdf::PrintoutPdf(std::string path) : path_(std::move(path)) {}

PrintoutPdf::~PrintoutPdf() = default;

void PrintoutPdf::fail(const std::string& reason) const { throw std::runtime_error("cannot write " + path_ + ": " + reason); }

void PrintoutPdf::add_page(const PackedPicture&, int) {}

void PrintoutPdf::finish() {}

#endif

}  // namespace pc
