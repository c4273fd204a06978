#include "frontends/capture/png_writer.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

#include "frontends/capture/output_file.h"
#include "frontends/capture/packed_picture.h"

namespace pc {

namespace {

// Screens and printed sheets are large areas of one colour and rows that
// repeat the row above: the "Up" filter turns a repeated row into zeros, and
// zlib's fastest levels already pack those to almost nothing (higher levels
// cost several times the time for a few per cent).
constexpr int palette_compression_level = 1;
constexpr int rgb_compression_level = 2;

// One PNG being written, whole or not at all (output_file.h). libpng's
// messages are kept for the one line of our own a failure gives, never
// printed; the file and libpng's state are released however the writing ends.
class PngFile {
public:
    explicit PngFile(const std::string& path) : file_(path) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, on_error, on_warning);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!png_ || !info_) file_.fail("out of memory");
        png_set_write_fn(png_, this, on_write, on_flush);
    }
    ~PngFile() { png_destroy_write_struct(&png_, &info_); }
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

    // Puts the file in place, or throws.
    void close() {
        if (!flush_buffer()) fail();
        file_.commit();
    }

    [[noreturn]] void fail() const { file_.fail(message_); }

private:
    static PngFile& of(png_structp png) { return *static_cast<PngFile*>(png_get_io_ptr(png)); }

    // libpng writes a chunk in pieces (a palette entry by entry): they are
    // gathered here and written a buffer at a time, not a system call each.
    bool flush_buffer() {
        const bool written = buffer_.empty() || file_.try_write(buffer_.data(), buffer_.size());
        buffer_.clear();
        return written;
    }
    static void on_write(png_structp png, png_bytep bytes, png_size_t size) {
        PngFile& self = of(png);
        self.buffer_.insert(self.buffer_.end(), bytes, bytes + size);
        // The file keeps the reason; libpng only needs to stop.
        if (self.buffer_.size() >= buffer_bytes && !self.flush_buffer()) png_error(png, "");
    }
    static void on_flush(png_structp) {}
    static void on_error(png_structp png, png_const_charp message) {
        auto& self = *static_cast<PngFile*>(png_get_error_ptr(png));
        if (self.message_.empty() && message) self.message_ = message;
        png_longjmp(png, 1);
    }
    static void on_warning(png_structp, png_const_charp) {}

    static constexpr std::size_t buffer_bytes = std::size_t{256} << 10;

    WholeFile file_;
    std::vector<png_byte> buffer_;
    std::string message_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// libpng reports an error by long jump: every libpng call of a write sits in
// the one function below its setjmp, with nothing there that needs a destructor.
template <typename Write>
bool written_without_error(png_structp png, Write write) {
    if (setjmp(png_jmpbuf(png))) return false;
    write();
    return true;
}

}  // namespace

void write_png(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    PngFile out(path);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    png_structp png = out.png();
    png_infop info = out.info();
    const bool ok = written_without_error(png, [&] {
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(png, rgb_compression_level);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* line = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x) {
                row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(line[x] >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(line[x] >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(line[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
    });
    if (!ok) out.fail();
    out.close();
}

void write_palette_png(const std::string& path, int width, int height, const std::uint8_t* rows,
                       const std::uint32_t* palette, int colours) {
    PngFile out(path);
    png_color entries[16];
    for (int i = 0; i < colours && i < 16; ++i) {
        entries[i] = {static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                      static_cast<png_byte>(palette[i])};
    }
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
    png_structp png = out.png();
    png_infop info = out.info();
    const bool ok = written_without_error(png, [&] {
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, entries, colours < 16 ? colours : 16);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(png, palette_compression_level);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, rows + static_cast<std::size_t>(y) * row_bytes);
        png_write_end(png, info);
    });
    if (!ok) out.fail();
    out.close();
}

void write_packed_png(const std::string& path, const PackedPicture& picture) {
    PngFile out(path);
    std::vector<png_color> entries;
    for (const std::uint32_t colour : picture.palette) {
        entries.push_back({static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8), static_cast<png_byte>(colour)});
    }
    int colour_type = PNG_COLOR_TYPE_RGB;
    if (picture.colours == PackedPicture::Colours::grey) colour_type = PNG_COLOR_TYPE_GRAY;
    if (picture.colours == PackedPicture::Colours::palette) colour_type = PNG_COLOR_TYPE_PALETTE;
    // The image data in chunks of at most 1 MB, as readers that hold a chunk whole expect.
    constexpr std::size_t chunk_bytes = std::size_t{1} << 20;
    png_structp png = out.png();
    png_infop info = out.info();
    const bool ok = written_without_error(png, [&] {
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                     picture.bit_depth, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        png_write_info(png, info);
        const std::vector<std::uint8_t>& data = picture.deflated;
        for (std::size_t at = 0; at < data.size(); at += chunk_bytes) {
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data.data() + at,
                            std::min(chunk_bytes, data.size() - at));
        }
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    });
    if (!ok) out.fail();
    out.close();
}

}  // namespace pc
