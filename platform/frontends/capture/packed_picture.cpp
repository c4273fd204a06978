#include "frontends/capture/packed_picture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace pc {

namespace {

constexpr std::size_t most_colours = 256;

// Whether row y repeats the row above: it packs to the same bytes, so its
// filtered row is all zeros and it brings no new colour. Most of a printed
// sheet is rows of bare paper.
std::vector<bool> repeated_rows(int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::vector<bool> repeats(static_cast<std::size_t>(height), false);
    const auto columns = static_cast<std::size_t>(width);
    for (std::size_t y = 1; y < repeats.size(); ++y) {
        const std::uint32_t* row = pixels.data() + y * columns;
        repeats[y] = std::equal(row, row + columns, row - columns);
    }
    return repeats;
}

// Each pixel's number (of the rows that do not repeat) in the order its
// colour first appears; false when the picture holds more than most_colours
// colours. A pixel like the one before it needs no look-up.
bool index_colours(int width, const std::vector<std::uint32_t>& pixels, const std::vector<bool>& repeats,
                   std::vector<std::uint8_t>& indices, std::vector<std::uint32_t>& palette) {
    // Open addressing over twice the colours that fit; a slot holds colour + 1 (0: empty).
    constexpr std::size_t slots = 2 * most_colours;
    std::array<std::uint32_t, slots> keys{};
    std::array<std::uint8_t, slots> numbers{};
    indices.resize(pixels.size());
    palette.clear();
    std::uint64_t last = ~std::uint64_t{0};
    std::uint8_t number = 0;
    const auto columns = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < repeats.size(); ++y) {
        if (repeats[y]) continue;
        for (std::size_t i = y * columns; i < (y + 1) * columns; ++i) {
            const std::uint32_t colour = pixels[i] & 0xFFFFFF;
            if (colour != last) {
                last = colour;
                std::size_t slot = (colour * 0x9E3779B1u) >> 23;  // 9 bits: 0 to 511
                while (keys[slot] != 0 && keys[slot] != colour + 1) slot = (slot + 1) % slots;
                if (keys[slot] == 0) {
                    if (palette.size() == most_colours) return false;
                    keys[slot] = colour + 1;
                    numbers[slot] = static_cast<std::uint8_t>(palette.size());
                    palette.push_back(colour);
                }
                number = numbers[slot];
            }
            indices[i] = number;
        }
    }
    return true;
}

int bits_for(std::size_t colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

// The grey sample of each palette entry at `bits`, when every entry is a grey
// that the depth holds exactly.
bool grey_samples(const std::vector<std::uint32_t>& palette, int bits, std::array<std::uint8_t, most_colours>& samples) {
    const std::uint32_t step = 255u / ((1u << bits) - 1);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint32_t level = palette[i] & 0xFF;
        if (palette[i] != level * 0x010101u || level % step != 0) return false;
        samples[i] = static_cast<std::uint8_t>(level / step);
    }
    return true;
}

// One part of the rows as raw deflate blocks, ended on a byte boundary
// (a sync flush) unless it is the last: parts compressed side by side join
// into one stream. Matches of the run-length strategy reach one byte back,
// so a part needs nothing of the one before.
std::vector<std::uint8_t> deflate_part(const std::uint8_t* data, std::size_t size, bool last) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) throw std::runtime_error("cannot start zlib");
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(size)) + 16);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) throw std::runtime_error("zlib could not compress a picture");
    return out;
}

// The rows as one zlib stream, compressed at the fastest level in parts on
// a few threads (a printed sheet is two megabytes of rows, mostly zeros).
std::vector<std::uint8_t> deflate_rows(const std::vector<std::uint8_t>& rows) {
    constexpr std::size_t part_least = std::size_t{256} << 10;
    const std::size_t parts = std::clamp<std::size_t>(rows.size() / part_least, 1, 4);
    std::vector<std::vector<std::uint8_t>> compressed(parts);
    std::vector<uLong> checks(parts);
    auto part_bounds = [&](std::size_t part) { return std::pair{rows.size() * part / parts, rows.size() * (part + 1) / parts}; };
    auto compress_part = [&](std::size_t part) {
        const auto [from, to] = part_bounds(part);
        compressed[part] = deflate_part(rows.data() + from, to - from, part + 1 == parts);
        checks[part] = adler32(adler32(0, nullptr, 0), rows.data() + from, static_cast<uInt>(to - from));
    };
    std::vector<std::thread> helpers;
    std::vector<std::exception_ptr> failures(parts);
    try {
        for (std::size_t part = 1; part < parts; ++part) {
            helpers.emplace_back([&, part] {
                try {
                    compress_part(part);
                } catch (...) {
                    failures[part] = std::current_exception();
                }
            });
        }
    } catch (const std::system_error&) {
        // No thread to be had: the parts without one are compressed here.
    }
    compress_part(0);
    for (std::size_t part = helpers.size() + 1; part < parts; ++part) compress_part(part);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }

    // zlib's header (deflate, 32 KB window, fastest level), the parts, and the Adler-32 of all the rows.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    uLong check = adler32(0, nullptr, 0);
    for (std::size_t part = 0; part < parts; ++part) {
        out.insert(out.end(), compressed[part].begin(), compressed[part].end());
        const auto [from, to] = part_bounds(part);
        check = adler32_combine(check, checks[part], static_cast<z_off_t>(to - from));
    }
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
    return out;
}

}  // namespace

PackedPicture pack_picture(int width, int height, const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("a picture of the wrong size");
    }
    PackedPicture packed;
    packed.width = width;
    packed.height = height;
    const std::vector<bool> repeats = repeated_rows(width, height, pixels);
    std::vector<std::uint8_t> indices;
    std::array<std::uint8_t, most_colours> samples{};
    if (index_colours(width, pixels, repeats, indices, packed.palette)) {
        packed.bit_depth = bits_for(packed.palette.size());
        if (grey_samples(packed.palette, packed.bit_depth, samples)) {
            packed.colours = PackedPicture::Colours::grey;
            packed.palette.clear();
        } else {
            packed.colours = PackedPicture::Colours::palette;
            for (std::size_t i = 0; i < packed.palette.size(); ++i) samples[i] = static_cast<std::uint8_t>(i);
        }
    } else {
        packed.colours = PackedPicture::Colours::rgb;
        packed.bit_depth = 8;
        packed.palette.clear();
    }

    // Each row packed, then filtered against the row above (the first against
    // zeros); a repeated row filters to zeros, as `rows` starts.
    const std::size_t row_bytes = packed.row_bytes();
    const auto columns = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> rows((row_bytes + 1) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> above(row_bytes, 0), row(row_bytes);
    const int bits = packed.bit_depth;
    const int per_byte = 8 / bits;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        std::uint8_t* filtered = rows.data() + y * (row_bytes + 1);
        filtered[0] = 2;  // Up
        if (repeats[y]) continue;
        const std::uint32_t* colours = pixels.data() + y * columns;
        if (packed.colours == PackedPicture::Colours::rgb) {
            for (std::size_t x = 0; x < columns; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(colours[x] >> 16);
                row[3 * x + 1] = static_cast<std::uint8_t>(colours[x] >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(colours[x]);
            }
        } else if (bits == 8) {
            const std::uint8_t* numbers = indices.data() + y * columns;
            for (std::size_t x = 0; x < columns; ++x) row[x] = samples[numbers[x]];
        } else {
            // Leftmost pixel in the highest bits; a short last byte is padded with zeros.
            const std::uint8_t* numbers = indices.data() + y * columns;
            for (std::size_t b = 0; b < row_bytes; ++b) {
                unsigned byte = 0;
                for (int k = 0; k < per_byte; ++k) {
                    const std::size_t x = b * static_cast<std::size_t>(per_byte) + static_cast<std::size_t>(k);
                    const unsigned sample = x < columns ? samples[numbers[x]] : 0u;
                    byte |= sample << (8 - bits * (k + 1));
                }
                row[b] = static_cast<std::uint8_t>(byte);
            }
        }
        for (std::size_t b = 0; b < row_bytes; ++b) filtered[b + 1] = static_cast<std::uint8_t>(row[b] - above[b]);
        above.swap(row);
    }
    packed.deflated = deflate_rows(rows);
    return packed;
}

}  // namespace pc
