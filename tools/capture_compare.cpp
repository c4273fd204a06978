// capture_compare: are two capture directories the same capture?
//
//   capture_compare [--sound-lsb N] DIR_A DIR_B
//
// Every file must be in both and byte-identical, except that PNG files are
// compared by their decoded pixels (so an encoder change shows no difference
// when the pictures are the same) and the samples of WAV files may differ by
// at most N (default 0) with the same header. Prints one line per difference;
// exit status 0 when there is none, 1 when there is, 2 on bad usage.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the whole file into memory. Binary mode keeps line-end bytes as they are on platforms that
// would translate them.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels as four bytes each, row after row without padding. The flag starts false, so a decode
// that gives up early is already marked as failed.
struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool ok = false;
};

// Uses libpng's simplified reader, which converts whatever the file stores to 8-bit RGBA. A
// palette image and a truecolour one with the same pixels therefore compare equal.
Picture decode(const fs::path& path) {
    Picture picture;
    png_image image{};
    // libpng checks this field when the read begins, so it has to be set first; the other fields
    // must start at zero.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // Must be chosen between the two read calls: the buffer size below depends on it. At 320 by
    // 200 it comes to 256000 bytes.
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    picture.ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return picture;
}

// Empty when the same; otherwise what differs.
std::string compare_png(const fs::path& a, const fs::path& b) {
    const Picture one = decode(a), two = decode(b);
    if (!one.ok || !two.ok) return "cannot decode";
    // The sizes have to agree before the pixels are compared, because mismatch gets no end for the
    // second buffer and would run past a shorter one.
    if (one.width != two.width || one.height != two.height) {
        return "size " + std::to_string(one.width) + "x" + std::to_string(one.height) + " against " +
               std::to_string(two.width) + "x" + std::to_string(two.height);
    }
    const auto [first, second] = std::mismatch(one.rgba.begin(), one.rgba.end(), two.rgba.begin());
    if (first == one.rgba.end()) return "";
    // Turns a byte offset into a pixel. With a width of 320, a first difference at byte 1290 is
    // pixel 322, reported as (2, 1).
    const auto pixel = static_cast<std::uint32_t>((first - one.rgba.begin()) / 4);
    return "pixels differ from (" + std::to_string(pixel % one.width) + ", " + std::to_string(pixel / one.width) + ")";
}

// Treats everything after a 44-byte header as 16-bit little-endian samples. Returns an empty
// string when no pair differs by more than the tolerance. Sample numbers count 16-bit values, so
// channels aren't told apart.
std::string compare_wav(const std::string& a, const std::string& b, int lsb) {
    constexpr std::size_t header = 44;
    // Equal lengths let the loop below use one index for both files.
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    if (a.size() < header || a.compare(0, header, b, 0, header) != 0) return "headers differ";
    int largest = 0;
    std::size_t where = 0;
    for (std::size_t i = header; i + 1 < a.size(); i += 2) {
        const auto sample = [](const std::string& s, std::size_t at) {
            // Each char goes through an unsigned byte first; where char is signed, a low byte of
            // 80h or more would otherwise overwrite the high byte with ones. Bytes FFh 7Fh give
            // 32767.
            return static_cast<std::int16_t>(static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8);
        };
        // The subtraction is done in int, so even -32768 against 32767 gives 65535 without
        // overflow. That is also the highest tolerance the command line accepts.
        const int difference = std::abs(sample(a, i) - sample(b, i));
        // The strict comparison keeps the first place where the largest difference occurs:
        // differences of 1, 3, 3 report 3 at sample 1, not the earlier small one.
        if (difference > largest) {
            largest = difference;
            where = (i - header) / 2;
        }
    }
    if (largest <= lsb) return "";
    return "samples differ by up to " + std::to_string(largest) + " (first such at sample " + std::to_string(where) + ")";
}

// Looks at one level only; subdirectories and their contents are left out of the comparison. The
// set is sorted, so reports come out in name order whatever order the file system lists them in.
std::set<std::string> names(const fs::path& directory) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.is_regular_file()) out.insert(entry.path().filename().string());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int lsb = 0;
    std::vector<std::string> directories;
    const char* usage = "usage: capture_compare [--sound-lsb N] DIR_A DIR_B (two capture directories)\n";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--sound-lsb" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // An empty argument needs its own test, since strtol stops at once and leaves end on
            // the terminator, as it does after a good number. "3x" is caught by the character left
            // over, and a number too big for long is clamped and so fails the range test.
            if (*argv[i] == '\0' || *end != '\0' || value < 0 || value > 65535) {
                std::fprintf(stderr, "capture_compare: --sound-lsb: '%s' is not a number from 0 to 65535\n", argv[i]);
                return 2;
            }
            lsb = static_cast<int>(value);
        } else if (argument == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A --sound-lsb given last, with no number after it, also ends up here.
            std::fprintf(stderr, "capture_compare: unknown option '%s' (see --help)\n", argument.c_str());
            return 2;
        } else {
            // A lone "-" counts as a directory name, not as an option.
            directories.push_back(argument);
        }
    }
    if (directories.size() != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Checked before the listing, because the directory iterator throws when it can't open its
    // path, and that would bypass exit status 2.
    for (const std::string& directory : directories) {
        if (!fs::is_directory(directory)) {
            std::fprintf(stderr, "capture_compare: %s is not a directory\n", directory.c_str());
            return 2;
        }
    }
    const fs::path a = directories[0], b = directories[1];
    const std::set<std::string> in_a = names(a), in_b = names(b);
    int differences = 0;
    // Every difference goes through here, so the count that decides the exit status always matches
    // the lines printed.
    auto report = [&](const std::string& name, const std::string& what) {
        std::printf("%s: %s\n", name.c_str(), what.c_str());
        ++differences;
    };
    // This pass reports only names missing from the second directory. Files present in both are
    // left to the next loop, so none is reported twice.
    for (const std::string& name : in_a) {
        if (!in_b.count(name)) report(name, "only in " + a.string());
    }
    for (const std::string& name : in_b) {
        if (!in_a.count(name)) {
            report(name, "only in " + b.string());
            continue;
        }
        // The extension is matched by case: "A.PNG" is compared byte for byte, not by its pixels.
        const fs::path extension = fs::path(name).extension();
        std::string what;
        if (extension == ".png") {
            what = compare_png(a / name, b / name);
        } else if (extension == ".wav") {
            what = compare_wav(file_bytes(a / name), file_bytes(b / name), lsb);
        } else if (file_bytes(a / name) != file_bytes(b / name)) {
            what = "bytes differ";
        }
        // An empty text means the two files count as the same, whichever comparison was used.
        if (!what.empty()) report(name, what);
    }
    return differences == 0 ? 0 : 1;
}
