#include "frontends/capture/printout_pdf.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#ifdef TALVANE_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#endif

namespace pc {

#ifdef TALVANE_HAVE_CAIRO

namespace {

constexpr double points_per_inch = 72.0;

cairo_surface_t* pdf_surface(void* surface) { return static_cast<cairo_surface_t*>(surface); }

}  // namespace

bool PrintoutPdf::available() { return true; }

PrintoutPdf::PrintoutPdf(std::string path) : path_(std::move(path)) {}

PrintoutPdf::~PrintoutPdf() {
    if (surface_) cairo_surface_destroy(pdf_surface(surface_));
}

void PrintoutPdf::add_page(int width, int height, int dots_per_inch, const std::vector<std::uint32_t>& pixels) {
    const double page_width = width * points_per_inch / dots_per_inch;
    const double page_height = height * points_per_inch / dots_per_inch;
    if (!surface_) {
        cairo_surface_t* surface = cairo_pdf_surface_create(path_.c_str(), page_width, page_height);
        surface_ = surface;
        // The same printout gives the same file: no time of making in it.
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Talvane virtual PC printer");
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    } else {
        cairo_pdf_surface_set_size(pdf_surface(surface_), page_width, page_height);
    }
    cairo_surface_t* surface = pdf_surface(surface_);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path_ + ": " + cairo_status_to_string(cairo_surface_status(surface)));
    }
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::runtime_error("cannot write " + path_ + ": a sheet of the wrong size");
    }
    // 0xRRGGBB in a 32-bit word is cairo's RGB24 layout. Copied into an image
    // of cairo's own, which the document may hold on to after this call.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(sheet);
    unsigned char* rows = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    if (!rows) {
        cairo_surface_destroy(sheet);
        throw std::runtime_error("cannot write " + path_ + ": out of memory");
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * stride,
                    pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
    cairo_surface_mark_dirty(sheet);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, points_per_inch / dots_per_inch, points_per_inch / dots_per_inch);
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path_ + ": " + cairo_status_to_string(status));
}

void PrintoutPdf::finish() {
    if (!surface_) return;
    cairo_surface_t* surface = pdf_surface(surface_);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path_ + ": " + cairo_status_to_string(status));
}

#else

bool PrintoutPdf::available() { return false; }
PrintoutPdf::PrintoutPdf(std::string path) : path_(std::move(path)) {}
PrintoutPdf::~PrintoutPdf() = default;
void PrintoutPdf::add_page(int, int, int, const std::vector<std::uint32_t>&) {}
void PrintoutPdf::finish() {}

#endif

}  // namespace pc
