// packed_picture.h - a picture packed once, in the fewest bits its colours
// need, for both its PNG file and its PDF page.
//
//   const PackedPicture packed = pack_picture(width, height, pixels);
//   write_packed_png(path, packed);   // png_writer.h
//   pdf.add_page(packed, 144);        // printout_pdf.h
//
// The rows are filtered as PNG does ("Up": each byte less the one above, so
// a row that repeats the row above, or bare paper, is all zeros) and
// compressed by zlib once at its fastest level, a few at a time; a long run
// of repeated rows is made of pieces zlib compressed once. A PDF reads the very same
// stream (FlateDecode with the PNG predictors), so a printed sheet costs one
// compression for both files. Grey where every colour is a grey that the
// bit depth holds exactly, a palette of up to 256 colours otherwise, and
// 8-bit RGB beyond that.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct PackedPicture {
    enum class Colours : std::uint8_t { grey, palette, rgb };

    int width = 0, height = 0;
    Colours colours = Colours::rgb;
    int bit_depth = 8;                   // bits a sample: 1, 2, 4 or 8
    std::vector<std::uint32_t> palette;  // 0xRRGGBB, in index order (palette pictures)
    std::vector<std::uint8_t> deflated;  // zlib stream of the filtered rows

    int samples_per_pixel() const { return colours == Colours::rgb ? 3 : 1; }
    std::size_t row_bytes() const {
        return (static_cast<std::size_t>(width) * static_cast<std::size_t>(samples_per_pixel() * bit_depth) + 7) / 8;
    }
};

class Workers;

// A picture is compressed in at most this many parts side by side.
constexpr unsigned packed_parts_most = 4;

// `pixels` holds width x height colours 0xRRGGBB, row by row. The parts are
// compressed on `workers` (workers.h), or on threads started for the call.
PackedPicture pack_picture(int width, int height, const std::vector<std::uint32_t>& pixels, Workers* workers = nullptr);
// A picture given as its colours (at most 256, 0xRRGGBB), the rows it has
// of them (`width` palette numbers each, one after the other) and, for each
// of its rows from the top, which of those rows it is.
PackedPicture pack_picture(int width, const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& rows,
                           const std::vector<std::uint32_t>& row_at, Workers* workers = nullptr);

}  // namespace pc
