#include "frontends/capture/printout_pdf.h"

#include <stdexcept>

#include "frontends/capture/output_file.h"
#include "frontends/capture/packed_picture.h"

namespace pc {

namespace {

constexpr int points_per_inch = 72;

// The document's fixed objects; each page adds three after them.
constexpr std::size_t catalog_object = 1, pages_object = 2, info_object = 3;

// A length in points: whole where it is whole, else to a ten-thousandth.
std::string points(int pixels, int dots_per_inch) {
    const long long scaled = static_cast<long long>(pixels) * points_per_inch * 10000 / dots_per_inch;
    std::string text = std::to_string(scaled / 10000);
    if (const long long part = scaled % 10000; part != 0) {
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
    std::string table = "[/Indexed /DeviceRGB " + std::to_string(picture.palette.size() - 1) + " <";
    for (const std::uint32_t colour : picture.palette) {
        for (int shift = 20; shift >= 0; shift -= 4) table += hex[(colour >> shift) & 15];
    }
    return table + ">]";
}

}  // namespace

PrintoutPdf::PrintoutPdf(std::string path) : path_(std::move(path)) {}

PrintoutPdf::~PrintoutPdf() = default;

void PrintoutPdf::fail(const std::string& reason) const { throw std::runtime_error("cannot write " + path_ + ": " + reason); }

void PrintoutPdf::put(const std::uint8_t* data, std::size_t size) {
    file_->write(data, size);
    written_ += size;
}

void PrintoutPdf::put(const std::string& text) { put(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }

void PrintoutPdf::begin_object(std::size_t number) {
    if (offsets_.size() < number) offsets_.resize(number, 0);
    offsets_[number - 1] = written_;
    put(std::to_string(number) + " 0 obj\n");
}

void PrintoutPdf::add_page(const PackedPicture& picture, int dots_per_inch) {
    if (picture.width <= 0 || picture.height <= 0 || dots_per_inch <= 0) fail("a sheet of no size");
    if (!file_) {
        file_ = std::make_unique<WholeFile>(path_);
        // A binary comment line tells tools that the file is not plain text.
        put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        begin_object(catalog_object);
        put("<< /Type /Catalog /Pages " + std::to_string(pages_object) + " 0 R >>\nendobj\n");
        begin_object(info_object);
        put("<< /Creator (Talvane virtual PC printer) >>\nendobj\n");
    }
    const std::size_t page = offsets_.size() + 1, contents = page + 1, image = page + 2;
    const std::string width = points(picture.width, dots_per_inch), height = points(picture.height, dots_per_inch);
    begin_object(page);
    put("<< /Type /Page /Parent " + std::to_string(pages_object) + " 0 R /MediaBox [0 0 " + width + " " + height +
        "] /Resources << /XObject << /Sheet " + std::to_string(image) + " 0 R >> >> /Contents " +
        std::to_string(contents) + " 0 R >>\nendobj\n");
    const std::string drawing = "q " + width + " 0 0 " + height + " 0 0 cm /Sheet Do Q\n";
    begin_object(contents);
    put("<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing + "endstream\nendobj\n");
    // No /Interpolate: a viewer shows the dots as they are at every zoom.
    const std::string depth = std::to_string(picture.bit_depth);
    begin_object(image);
    put("<< /Type /XObject /Subtype /Image /Width " + std::to_string(picture.width) + " /Height " +
        std::to_string(picture.height) + " /ColorSpace " + colour_space(picture) + " /BitsPerComponent " + depth +
        " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + std::to_string(picture.samples_per_pixel()) +
        " /BitsPerComponent " + depth + " /Columns " + std::to_string(picture.width) + " >> /Length " +
        std::to_string(picture.deflated.size()) + " >>\nstream\n");
    put(picture.deflated.data(), picture.deflated.size());
    put("\nendstream\nendobj\n");
    pages_.push_back(page);
}

void PrintoutPdf::finish() {
    if (!file_) return;
    begin_object(pages_object);
    std::string kids;
    for (const std::size_t page : pages_) {
        if (!kids.empty()) kids += ' ';
        kids += std::to_string(page);
        kids += " 0 R";
    }
    put("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n");
    const std::uint64_t table = written_;
    // Each entry of the cross-reference table is exactly 20 bytes.
    std::string xref = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::uint64_t offset : offsets_) {
        const std::string digits = std::to_string(offset);
        if (digits.size() > 10) fail("larger than a PDF's cross-reference table can point into");
        xref += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    put(xref);
    put("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(catalog_object) +
        " 0 R /Info " + std::to_string(info_object) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
    const std::unique_ptr<WholeFile> file = std::move(file_);
    file->commit();
}

}  // namespace pc
