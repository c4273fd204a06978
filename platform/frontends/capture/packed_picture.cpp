#include "frontends/capture/packed_picture.h"

#include "frontends/capture/workers.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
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

// The filtered rows, made a row at a time: `repeats` says which rows are
// like the one above (they filter to zeros), `pack` writes a row's samples
// packed into row_bytes.
struct RowSource {
    std::size_t height, row_bytes;
    const std::vector<bool>& repeats;
    std::function<void(std::size_t y, std::uint8_t* packed)> pack;
};

// Each byte less the one above (PNG's "Up" filter). The pointers are
// restricted: as bytes may alias anything, the loop would otherwise go a
// byte at a time.
void filter_up(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above, std::uint8_t* __restrict out,
               std::size_t size) {
    for (std::size_t b = 0; b < size; ++b) out[b] = static_cast<std::uint8_t>(row[b] - above[b]);
}

// A run of repeated rows longer than this is not given to zlib (a repeated
// row filters to zeros, which zlib takes nearly as long over as over ink):
// it is made of pieces that zlib made once.
constexpr std::size_t run_least = 4;

// zlib's fastest run-length deflate of a few repeated rows, ended on a byte
// boundary (a sync flush): for runs of 1, 2, 4, 8 and 16 rows, and the
// Adler-32 of each. A piece begins with a literal and reaches back no
// further than itself, so it may stand anywhere between two sync flushes of
// a stream whose last byte is a zero, as each piece's is.
struct RepeatPieces {
    static constexpr std::size_t kinds = 5;
    std::array<std::vector<std::uint8_t>, kinds> bytes;
    std::array<uLong, kinds> checks{};
};

z_stream start_deflate() {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        throw std::runtime_error("cannot start zlib");
    return stream;
}

// One raw deflate stream written into a growing buffer, which pieces made
// elsewhere may be put into between two flushes.
class Deflater {
public:
    Deflater() : stream_(start_deflate()), out_(std::size_t{16} << 10) {}
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void compress(const std::vector<std::uint8_t>& data, int flush) {
        stream_.next_in = const_cast<Bytef*>(data.data());
        stream_.avail_in = static_cast<uInt>(data.size());
        // Until all is taken in and, flushing, all given out: room to spare at the end.
        for (;;) {
            if (out_.size() - used_ < 4096) out_.resize(2 * out_.size());
            stream_.next_out = out_.data() + used_;
            stream_.avail_out = static_cast<uInt>(out_.size() - used_);
            const int result = deflate(&stream_, flush);
            used_ = out_.size() - stream_.avail_out;
            if (result == Z_STREAM_ERROR) throw std::runtime_error("zlib could not compress a picture");
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream_.avail_in == 0 && stream_.avail_out != 0) break;
        }
    }
    void put(const std::vector<std::uint8_t>& piece) {
        if (out_.size() - used_ < piece.size()) out_.resize(2 * (used_ + piece.size()));
        std::copy(piece.begin(), piece.end(), out_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ += piece.size();
    }
    std::vector<std::uint8_t> take() {
        out_.resize(used_);
        return std::move(out_);
    }
    // A new stream, as a new Deflater would begin it, on the memory zlib already has.
    void restart() {
        if (deflateReset(&stream_) != Z_OK) throw std::runtime_error("cannot start zlib");
        out_.assign(std::size_t{16} << 10, 0);
        used_ = 0;
    }

private:
    z_stream stream_;
    std::vector<std::uint8_t> out_;
    std::size_t used_ = 0;
};

RepeatPieces make_repeat_pieces(std::size_t row_bytes) {
    RepeatPieces pieces;
    std::vector<std::uint8_t> rows;
    Deflater piece;
    for (std::size_t kind = 0; kind < RepeatPieces::kinds; ++kind) {
        const std::size_t count = std::size_t{1} << kind;
        rows.assign(count * (row_bytes + 1), 0);
        for (std::size_t row = 0; row < count; ++row) rows[row * (row_bytes + 1)] = 2;  // Up
        if (kind > 0) piece.restart();
        piece.compress(rows, Z_SYNC_FLUSH);
        pieces.bytes[kind] = piece.take();
        pieces.checks[kind] = adler32(adler32(0, nullptr, 0), rows.data(), static_cast<uInt>(rows.size()));
    }
    return pieces;
}

// The pieces for rows of `row_bytes`, made once for the process.
const RepeatPieces& repeat_pieces(std::size_t row_bytes) {
    static std::mutex guard;
    static std::map<std::size_t, RepeatPieces> made;
    const std::lock_guard<std::mutex> lock(guard);
    auto place = made.find(row_bytes);
    if (place == made.end()) place = made.emplace(row_bytes, make_repeat_pieces(row_bytes)).first;
    return place->second;
}

// How many rows from y on (up to `to`) repeat the row above.
std::size_t repeats_from(const RowSource& source, std::size_t y, std::size_t to) {
    std::size_t end = y;
    while (end < to && source.repeats[end]) ++end;
    return end - y;
}

// Rows from..to of the filtered rows (each row its filter byte, "Up", then
// its samples less those of the row above) as raw deflate blocks, ended on a
// byte boundary (a sync flush) unless they are the last: parts compressed
// side by side join into one stream. Matches of the run-length strategy
// reach one byte back, so a part needs nothing of the one before. The rows
// are made and compressed a few at a time, never held all at once; a long
// run of repeated rows is its first row through zlib (so that zlib's last
// byte is the zero a piece ends with) and then pieces. `check` is the
// rows' Adler-32.
std::vector<std::uint8_t> deflate_part(const RowSource& source, const RepeatPieces* pieces, std::size_t from,
                                       std::size_t to, bool last, uLong& check) {
    Deflater deflater;
    check = adler32(0, nullptr, 0);
    constexpr std::size_t chunk_bytes = std::size_t{32} << 10;
    const std::size_t line = source.row_bytes + 1;
    std::vector<std::uint8_t> above(source.row_bytes, 0), row(source.row_bytes), filtered(line), repeated(line, 0), chunk;
    chunk.reserve(chunk_bytes + line);
    filtered[0] = repeated[0] = 2;  // Up
    // The row above the first: the last one at or above it that does not repeat.
    if (from > 0) {
        std::size_t made = from - 1;
        while (made > 0 && source.repeats[made]) --made;
        source.pack(made, above.data());
    }
    // A repeated row filters to its filter byte and zeros: its check is worked out once.
    const uLong repeated_check = adler32(adler32(0, nullptr, 0), repeated.data(), static_cast<uInt>(line));
    bool flushed = false;  // nothing given to zlib since its last flush
    for (std::size_t y = from; y < to; ++y) {
        if (!source.repeats[y]) {
            source.pack(y, row.data());
            filter_up(row.data(), above.data(), filtered.data() + 1, source.row_bytes);
            above.swap(row);
            check = adler32(check, filtered.data(), static_cast<uInt>(line));
            chunk.insert(chunk.end(), filtered.begin(), filtered.end());
        } else {
            check = adler32_combine(check, repeated_check, static_cast<z_off_t>(line));
            chunk.insert(chunk.end(), repeated.begin(), repeated.end());
            if (const std::size_t run = repeats_from(source, y, to); pieces && run > run_least) {
                deflater.compress(chunk, Z_SYNC_FLUSH);
                chunk.clear();
                // The rest of the run: as many sixteen-row pieces as fit, then the pieces of the remainder.
                const std::size_t rest = run - 1, most = RepeatPieces::kinds - 1;
                for (std::size_t kind = RepeatPieces::kinds; kind-- > 0;) {
                    const std::size_t rows = std::size_t{1} << kind;
                    for (std::size_t times = kind == most ? rest >> most : (rest >> kind) & 1; times > 0; --times) {
                        deflater.put(pieces->bytes[kind]);
                        check = adler32_combine(check, pieces->checks[kind], static_cast<z_off_t>(rows * line));
                    }
                }
                y += rest;
                flushed = true;
                continue;
            }
        }
        flushed = false;
        if (chunk.size() >= chunk_bytes) {
            deflater.compress(chunk, Z_NO_FLUSH);
            chunk.clear();
        }
    }
    if (last || !flushed) deflater.compress(chunk, last ? Z_FINISH : Z_SYNC_FLUSH);
    return deflater.take();
}

// The rows as one zlib stream, compressed at the fastest level in parts on
// a few threads (`workers`, or threads of its own), each part holding about
// as many rows to compress as the next (a printed sheet is two megabytes of
// rows, mostly repeated).
std::vector<std::uint8_t> deflate_rows(const RowSource& source, Workers* workers) {
    constexpr std::size_t part_least = std::size_t{64} << 10;
    const std::size_t line = source.row_bytes + 1;
    // The rows zlib is given: all but those of long runs of repeated rows.
    std::vector<std::size_t> given_before(source.height + 1, 0);
    bool long_runs = false;
    for (std::size_t y = 0; y < source.height;) {
        const std::size_t run = source.repeats[y] ? repeats_from(source, y, source.height) : 0;
        const bool long_run = run > run_least;  // only its first row given
        long_runs = long_runs || long_run;
        const std::size_t rows = std::max<std::size_t>(run, 1);
        for (std::size_t r = 0; r < rows; ++r) given_before[y + r + 1] = given_before[y + r] + (!long_run || r == 0);
        y += rows;
    }
    const RepeatPieces* pieces = long_runs ? &repeat_pieces(source.row_bytes) : nullptr;
    const std::size_t given = given_before[source.height];
    const std::size_t parts = std::clamp<std::size_t>(given * line / part_least, 1, packed_parts_most);
    // Part k begins at the first row with k / parts of the given rows above it.
    std::vector<std::size_t> bounds(parts + 1, source.height);
    bounds[0] = 0;
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t wanted = given * part / parts;
        bounds[part] = static_cast<std::size_t>(std::lower_bound(given_before.begin(), given_before.end(), wanted) -
                                                given_before.begin());
        bounds[part] = std::clamp(bounds[part], bounds[part - 1], source.height);
    }
    std::vector<std::vector<std::uint8_t>> compressed(parts);
    std::vector<uLong> checks(parts);
    auto compress_part = [&](std::size_t part) {
        compressed[part] =
            deflate_part(source, pieces, bounds[part], bounds[part + 1], part + 1 == parts, checks[part]);
    };
    if (workers) {
        workers->run(parts, compress_part);
    } else {
        Workers(static_cast<unsigned>(parts - 1)).run(parts, compress_part);
    }

    // zlib's header (deflate, 32 KB window, fastest level), the parts, and the Adler-32 of all the rows.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    uLong check = adler32(0, nullptr, 0);
    for (std::size_t part = 0; part < parts; ++part) {
        out.insert(out.end(), compressed[part].begin(), compressed[part].end());
        check = adler32_combine(check, checks[part], static_cast<z_off_t>((bounds[part + 1] - bounds[part]) * line));
    }
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
    return out;
}

// Each row packed: RGB from `pixels`, or the samples of the palette
// numbers that `numbers` gives for the row.
PackedPicture pack_rows(PackedPicture packed, const std::vector<std::uint32_t>& pixels,
                        const std::function<const std::uint8_t*(std::size_t y)>& numbers,
                        const std::vector<bool>& repeats, const std::array<std::uint8_t, most_colours>& samples,
                        Workers* workers) {
    const std::size_t row_bytes = packed.row_bytes();
    const auto columns = static_cast<std::size_t>(packed.width);
    const int bits = packed.bit_depth;
    const int per_byte = 8 / bits;
    const bool rgb = packed.colours == PackedPicture::Colours::rgb;
    // A palette's samples are its numbers.
    const bool as_numbered = packed.colours == PackedPicture::Colours::palette && bits == 8;
    const RowSource source{static_cast<std::size_t>(packed.height), row_bytes, repeats, [&](std::size_t y, std::uint8_t* row) {
        if (rgb) {
            const std::uint32_t* colours = pixels.data() + y * columns;
            for (std::size_t x = 0; x < columns; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(colours[x] >> 16);
                row[3 * x + 1] = static_cast<std::uint8_t>(colours[x] >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(colours[x]);
            }
            return;
        }
        const std::uint8_t* number = numbers(y);
        if (as_numbered) {
            std::copy(number, number + columns, row);
            return;
        }
        if (bits == 8) {
            // In locals: a byte stored in `row` might otherwise be any of them.
            const std::uint8_t* sample_of = samples.data();
            const std::size_t count = columns;
            for (std::size_t x = 0; x < count; ++x) row[x] = sample_of[number[x]];
            return;
        }
        // Leftmost pixel in the highest bits; a short last byte is padded with zeros.
        for (std::size_t b = 0; b < row_bytes; ++b) {
            unsigned byte = 0;
            for (int k = 0; k < per_byte; ++k) {
                const std::size_t x = b * static_cast<std::size_t>(per_byte) + static_cast<std::size_t>(k);
                const unsigned sample = x < columns ? samples[number[x]] : 0u;
                byte |= sample << (8 - bits * (k + 1));
            }
            row[b] = static_cast<std::uint8_t>(byte);
        }
    }};
    packed.deflated = deflate_rows(source, workers);
    return packed;
}

// Grey where the palette's colours are greys the depth holds, the palette otherwise.
void choose_colours(PackedPicture& packed, std::array<std::uint8_t, most_colours>& samples) {
    packed.bit_depth = bits_for(packed.palette.size());
    if (grey_samples(packed.palette, packed.bit_depth, samples)) {
        packed.colours = PackedPicture::Colours::grey;
        packed.palette.clear();
    } else {
        packed.colours = PackedPicture::Colours::palette;
        for (std::size_t i = 0; i < packed.palette.size(); ++i) samples[i] = static_cast<std::uint8_t>(i);
    }
}

void check_size(int width, int height, std::size_t given) {
    if (width <= 0 || height <= 0 || given != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("a picture of the wrong size");
    }
}

}  // namespace

PackedPicture pack_picture(int width, int height, const std::vector<std::uint32_t>& pixels, Workers* workers) {
    check_size(width, height, pixels.size());
    PackedPicture packed;
    packed.width = width;
    packed.height = height;
    const std::vector<bool> repeats = repeated_rows(width, height, pixels);
    std::vector<std::uint8_t> indices;
    std::array<std::uint8_t, most_colours> samples{};
    if (index_colours(width, pixels, repeats, indices, packed.palette)) {
        choose_colours(packed, samples);
    } else {
        packed.colours = PackedPicture::Colours::rgb;
        packed.bit_depth = 8;
        packed.palette.clear();
        indices.clear();
    }
    return pack_rows(
        std::move(packed), pixels, [&](std::size_t y) { return indices.data() + y * static_cast<std::size_t>(width); },
        repeats, samples, workers);
}

PackedPicture pack_picture(int width, const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& rows,
                           const std::vector<std::uint32_t>& row_at, Workers* workers) {
    const auto columns = static_cast<std::size_t>(width);
    const std::size_t kept = width > 0 ? rows.size() / columns : 0;
    if (width <= 0 || row_at.empty() || rows.size() != kept * columns ||
        std::any_of(row_at.begin(), row_at.end(), [&](std::uint32_t row) { return row >= kept; })) {
        throw std::invalid_argument("a picture of the wrong size");
    }
    if (palette.empty() || palette.size() > most_colours ||
        std::any_of(rows.begin(), rows.end(), [&](std::uint8_t i) { return i >= palette.size(); })) {
        throw std::invalid_argument("a picture's colours do not match its palette");
    }
    PackedPicture packed;
    packed.width = width;
    packed.height = static_cast<int>(row_at.size());
    packed.palette = palette;
    std::vector<bool> repeats(row_at.size(), false);
    for (std::size_t y = 1; y < repeats.size(); ++y) {
        const std::uint8_t* row = rows.data() + row_at[y] * columns;
        repeats[y] = row_at[y] == row_at[y - 1] || std::equal(row, row + columns, rows.data() + row_at[y - 1] * columns);
    }
    std::array<std::uint8_t, most_colours> samples{};
    choose_colours(packed, samples);
    return pack_rows(
        std::move(packed), {}, [&](std::size_t y) { return rows.data() + row_at[y] * columns; }, repeats, samples,
        workers);
}

}  // namespace pc
