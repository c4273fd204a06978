/*
 * Writes packed pixels to a PNG file through libpng, repacking them one row at a time. Each way
 * out after the file is opened closes it, and failures become exceptions.
 */
#include "frontends/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace pc {

void write_png(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path + ": out of memory");
    }
    // Made before setjmp, so a jump back there skips no constructor and the throw still frees the
    // buffer.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // libpng reports an error by jumping back here with a non-zero value, from any png_ call
    // below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // pixels must hold at least width * height entries. The casts keep the low eight bits:
            // 0x12AB34 becomes 0x12, 0xAB, 0x34.
            const std::uint32_t colour = pixels[static_cast<std::size_t>(y) * width + x];
            row[x * 3 + 0] = static_cast<png_byte>(colour >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(colour >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(colour);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail only now. Both calls are made before either result is tested, so the
    // file is closed even when the flush fails.
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace pc
