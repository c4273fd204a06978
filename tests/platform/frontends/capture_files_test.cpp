// The capture's files: screens as palette PNGs that decode to the very frame
// shown, written on worker threads with failures reported at a fixed point,
// replaced files written anew, numbered names that keep their order, and a
// fresh capture that clears only what an earlier capture left.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/display.h"
#include "devices/video_adapter.h"
#include "frontends/capture/capture.h"
#include "frontends/capture/output_file.h"
#include "frontends/capture/screen_png.h"
#include "machine/machine.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Each caller passes a different name, so no two tests in this file share a directory.
fs::path scratch(const std::string& name) {
    const fs::path path = scratch_dir("capture-files-" + name);
    fs::create_directories(path);
    return path;
}

// The PNG's pixels as 0xRRGGBB, row by row.
std::vector<std::uint32_t> decoded(const fs::path& path) {
    // libpng's simplified reader wants a zeroed structure with the version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    // The format goes in after the header is read and before PNG_IMAGE_SIZE, which depends on it.
    // Asking for RGB makes libpng look the palette up, so the test sees colours, not indices.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which lets the loop below take pixel i
    // from byte 3 * i on.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << path;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(pc::Frame::width));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(pc::Frame::height));
    png_image_free(&image);
    std::vector<std::uint32_t> pixels(rgb.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Red goes highest: the bytes 12, 34, 56 (hex) become 0x123456, the form the frame's
        // pixels are compared in.
        pixels[i] = static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    }
    return pixels;
}

// A buffer of varied bytes, so that every pixel position and colour occurs.
void scribble(pc::VideoAdapter& video) {
    for (std::uint32_t i = 0; i < pc::VideoAdapter::window_size; ++i) {
        // 37 is odd, so i * 37 runs through all 256 byte values before it repeats; i >> 7 then
        // shifts the pattern. Bytes 0 and 256 would otherwise both be 0, but the second is 2, so a
        // wrong row or bank shows.
        video.write(i, static_cast<std::uint8_t>(i * 37 + (i >> 7)));
    }
}

TEST(CaptureFiles, ScreensInEveryModeDecodeToTheFrameShown) {
    struct Case {
        const char* what;
        pc::VideoKind kind;
        std::uint8_t mode, colour_select, page;
    };
    // The last case asks the CGA for mode 9, which the Tandy case draws in sixteen colours; the
    // file must still match whatever render_screen() makes of it.
    const Case cases[] = {
        {"40-column text", pc::VideoKind::cga, 1, 0x05, 3},
        {"80-column text", pc::VideoKind::cga, 3, 0x0E, 1},
        {"four colours, palette 1, bright", pc::VideoKind::cga, 4, 0x3A, 0},
        {"four colours, palette 0", pc::VideoKind::cga, 4, 0x06, 0},
        {"four colours, burst off", pc::VideoKind::cga, 5, 0x12, 0},
        {"two colours", pc::VideoKind::cga, 6, 0x0D, 0},
        {"sixteen colours", pc::VideoKind::tandy, 9, 0x04, 0},
        {"a mode the adapter lacks", pc::VideoKind::cga, 9, 0x00, 0},
    };
    const fs::path dir = scratch("modes");
    for (const Case& c : cases) {
        pc::VideoAdapter video(c.kind);
        scribble(video);
        video.mode = c.mode;
        video.colour_select = c.colour_select;
        // 7 and 16 share no factor, so this shuffles the sixteen colours without losing one: 0, 7,
        // 14, 5 and so on. Only entries 0 and 8 keep their own number.
        for (std::uint8_t i = 0; i < 16; ++i) video.palette[i] = static_cast<std::uint8_t>((i * 7) & 15);
        const fs::path path = dir / "screen.png";
        pc::write_screen_png(path.string(), video, c.page);
        const std::vector<std::uint32_t> pixels = decoded(path);
        const pc::Frame frame = pc::render_screen(video, c.page);
        // Stops at the first pixel that differs; reaching the end of the decoded pixels means that
        // all of them matched, and otherwise the distance from the start is the pixel to report.
        const auto [ours, theirs] = std::mismatch(pixels.begin(), pixels.end(), frame.pixels.begin());
        EXPECT_TRUE(ours == pixels.end()) << c.what << ": differs at pixel " << (ours - pixels.begin());
    }
    fs::remove_all(dir);
}

// However many threads encode, a screen that cannot be written is reported
// when the screen `depth` places later is queued, and the others are written,
// those queued after the threads were wound down too.
TEST(CaptureFiles, AnUnwritableScreenIsReportedAtTheSamePointWhateverTheThreads) {
    // With 0 workers no thread encodes, yet the failure must surface at the same call as with 1 or
    // 3.
    for (unsigned workers : {0u, 1u, 3u}) {
        const fs::path dir = scratch("encoder-" + std::to_string(workers));
        // A directory with something in it stands where screen 3's file should go, so that file
        // cannot be put in place.
        fs::create_directories(dir / "003.png" / "in-the-way");
        pc::ScreenEncoder encoder(workers);
        const pc::VideoAdapter video(pc::VideoKind::cga);
        std::size_t reported_at = 0;
        for (std::size_t n = 1; n <= 10; ++n) {
            // Screens 1 to 5 are queued before the threads are wound down and 6 to 10 after, so
            // the encoder has to go on working without them.
            if (n == 6) encoder.wind_down();
            try {
                encoder.encode((dir / (pc::sortable_number(n) + ".png")).string(), video, 0);
            } catch (const std::runtime_error& failure) {
                EXPECT_NE(std::string(failure.what()).find("003.png"), std::string::npos) << failure.what();
                // Screens count from 1, so 0 means nothing reported yet and the first report is
                // the one kept.
                if (reported_at == 0) reported_at = n;
            }
        }
        // The failure was already thrown from encode(), so finish() must not throw it again. It
        // also has to come before the file checks, as screens may still be waiting until then.
        EXPECT_NO_THROW(encoder.finish());
        // The failure of screen 3 comes out of the call for screen 3 + depth. The ten screens of
        // the loop reach that call only while depth is at most 7.
        EXPECT_EQ(reported_at, 3 + pc::ScreenEncoder::depth) << workers << " workers";
        for (std::size_t n : {1u, 2u, 4u, 10u}) EXPECT_TRUE(fs::is_regular_file(dir / (pc::sortable_number(n) + ".png")));
        fs::remove_all(dir);
    }
}

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// for a missing file too.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CaptureFiles, AReplacedFileIsWrittenAnewAndALinkIsWrittenThrough) {
    const fs::path dir = scratch("replace");
    { std::ofstream(dir / "old.txt") << "the earlier run"; }
    // Both names share one file, so writing over old.txt in place would change reader.txt as well;
    // only a new file put under the old name leaves it alone.
    fs::create_hard_link(dir / "old.txt", dir / "reader.txt");  // someone still reading the old file
    { std::ofstream(dir / "target.txt") << "x"; }
    fs::create_symlink(dir / "target.txt", dir / "link.txt");
    for (const char* name : {"old.txt", "link.txt"}) {
        // The same three steps serve both names; what differs is whether the name is a plain file
        // or a link.
        pc::WholeFile file((dir / name).string());
        file.write("new", 3);
        file.commit();
    }
    EXPECT_EQ(contents(dir / "old.txt"), "new");
    EXPECT_EQ(contents(dir / "reader.txt"), "the earlier run");
    // Replacing the link itself would also make link.txt read "new", so the test checks that it is
    // still a link and that its target changed.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(contents(dir / "target.txt"), "new");
    fs::remove_all(dir);
}

TEST(CaptureFiles, NumberedNamesSortInTheirNumbersOrder) {
    // Up to 999 the number is padded to three digits; beyond that it gets one x for each digit
    // over three, so 10000 has two. An x sorts after any digit, which puts x1000 after 999 and
    // xx10000 after x9999.
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "001"}, {42, "042"}, {999, "999"}, {1000, "x1000"}, {9999, "x9999"}, {10000, "xx10000"}, {123456, "xxx123456"},
    };
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(pc::sortable_number(number), name);
        // The length covers the x's and the digits but not the hyphen: 5 for x1000-key.png.
        EXPECT_EQ(pc::sortable_number_length(std::string(name) + "-key.png"), std::string(name).size());
    }
    std::vector<std::string> names;
    // The list is in numeric order and crosses each change of digit count, the places where plain
    // text order would go wrong.
    for (std::size_t n : {1u, 9u, 10u, 99u, 100u, 998u, 999u, 1000u, 1001u, 9999u, 10000u, 10001u, 99999u, 100000u}) {
        names.push_back(pc::sortable_number(n) + "-key.png");
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // A prefix must be one that sortable_number() could make: x12 has too few digits for its x, 1
    // lacks its zeros, and xx999 would need five digits. Length 0 means not a numbered name.
    for (const char* other : {"page-1.png", "x12-key.png", "1-key.png", "sound.wav", "xx999-key.png"}) {
        EXPECT_EQ(pc::sortable_number_length(other), 0u) << other;
    }
}

TEST(CaptureFiles, AFreshCaptureRemovesTheEarlierCapturesFilesAndNoOthers) {
    const fs::path dir = scratch("fresh");
    const char* earlier[] = {"001-key.png", "002-mode.bin", "x1000-exit.json", "page-1.png", "page-12.png",
                             "printer-log.txt"};
    // Near misses: each resembles a capture's name but breaks it in one part, such as the reason,
    // the ending, the hyphen or the page number.
    const char* users[] = {"123-holiday.png", "100_0001.png", "007-key.png.orig", "001-notes.json", "page-one.png",
                           "photo.png", "1234.bin"};
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // capture opens the directory.
    for (const char* name : earlier) std::ofstream(dir / name) << "earlier run";
    for (const char* name : users) std::ofstream(dir / name) << "the user's";
    { pc::CaptureDirectory capture(dir.string()); }
    for (const char* name : earlier) EXPECT_FALSE(fs::exists(dir / name)) << name;
    // Comparing the text, not just looking for the file, also catches one that was emptied or
    // overwritten.
    for (const char* name : users) EXPECT_EQ(contents(dir / name), "the user's") << name;
    fs::remove_all(dir);
}

// A screen the same as the last one written is counted on it, not written;
// past the limit nothing is; past a page of screens the index goes on in
// index-2.html ..., each page linking only files that are there.
TEST(CaptureFiles, RepeatsAreCountedTheLimitIsKeptAndTheIndexPaginates) {
    const fs::path dir = scratch("pages");
    pc::Machine machine{pc::MachineConfig{}};
    // Two full index pages and five screens on a third. The limit message checked below puts this
    // at 205, so a page holds 100.
    constexpr std::size_t screens = 2 * pc::CaptureIndex::screens_per_page + 5;
    {
        pc::CaptureDirectory capture(dir.string());
        capture.set_max_snapshots(screens);
        using Snapshot = pc::CaptureDirectory::Snapshot;
        // The first screen becomes 001-key; the three repeats after it add to its count and use up
        // neither a number nor the limit.
        EXPECT_EQ(capture.snapshot(machine, "key"), Snapshot::written);
        for (int repeat = 0; repeat < 3; ++repeat) EXPECT_EQ(capture.snapshot(machine, "key"), Snapshot::repeated);
        EXPECT_EQ(capture.snapshot(machine, "exit"), Snapshot::written) << "another reason is another snapshot";
        // Two screens are written already, so i from 2 to 204 adds 203 and reaches the limit
        // exactly. Each round changes a different byte of the first rows, so no screen repeats the
        // one before.
        for (std::size_t i = 2; i < screens; ++i) {
            machine.video.write(static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(0x80 | i));
            EXPECT_EQ(capture.snapshot(machine, "key"), Snapshot::written) << i;
        }
        // A new change keeps the next screen from being a repeat, so the limit is what stops it.
        // The second call shows the same screen and is still counted as over the limit, hence the
        // 2 later screens in the index.
        machine.video.write(0, 0xFF);
        EXPECT_EQ(capture.snapshot(machine, "key"), Snapshot::over_limit);
        EXPECT_EQ(capture.snapshot(machine, "key"), Snapshot::over_limit);
        capture.finish(machine, "test", "to the end");
    }
    const std::string first = contents(dir / "index.html");
    // The machine never runs here, so every time in the index is 0.000 s.
    EXPECT_NE(first.find("001-key &mdash; key at 0.000 s, mode 3; the same screen 3 more times, the last at 0.000 s"),
              std::string::npos);
    EXPECT_NE(first.find("The limit of 205 screens was reached at 0.000 s: 2 later screens were not saved"),
              std::string::npos);
    EXPECT_NE(first.find("<a href=\"index-3.html\">3</a>"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "index-4.html"));
    EXPECT_FALSE(fs::exists(dir / ".index-room"));
    std::size_t figures = 0;
    for (const char* page : {"index.html", "index-2.html", "index-3.html"}) {
        const std::string html = contents(dir / page);
        // The search resumes one character past each match. The total over the three pages must
        // equal the screens written, so repeats and screens over the limit get no figure.
        for (std::size_t at = html.find("<figure>"); at != std::string::npos; at = html.find("<figure>", at + 1)) ++figures;
        EXPECT_NE(html.find("</html>"), std::string::npos) << page;
    }
    EXPECT_EQ(figures, screens);
    // Screens 201 to 205 fall on the third page, so the last one must be named there.
    EXPECT_NE(contents(dir / "index-3.html").find("205-key.png"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
