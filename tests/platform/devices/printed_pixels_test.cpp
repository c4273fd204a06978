// The pixels of printed jobs, pinned: a change in how ink is laid on the
// paper, or in what order, shows here as a page that is not what it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/daisy_wheel.h"
#include "devices/graphics_printer.h"

namespace {

using namespace std::string_literals;

// Feeds byte streams to a fresh printer, one per job, and compares a hash of each finished sheet's
// pixels with the pinned values. The bytes go in one at a time, the finished paper is rendered
// sheet by sheet, and the hashes are compared as one list in sheet order. The hash takes each
// pixel lowest byte first by shifting, so the values don't depend on the host's byte order.
std::uint64_t fnv1a(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::uint32_t pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((pixel >> shift) & 0xFF)) * 0x100000001b3u;
        }
    }
    return hash;
}

struct PinnedJob {
    const char* what;
    bool daisy;
    // Length-counted, since some jobs carry zero bytes, such as the one ending "\x1b-\x00"; the s
    // suffix on those literals keeps what follows the zero. An escape followed by a hex digit is
    // split, as in "\x1b" "E", or the E would be read as part of the number.
    std::string bytes;
    std::vector<std::uint64_t> sheets;  // each sheet's pixels, hashed (FNV-1a over the bytes)
};

TEST(PrintedPixels, JobsPrintAsTheyDid) {
    const std::vector<PinnedJob> jobs = {
        {"graphics: emphasized, double strike, underline, wide, scripts, overprint, a bell", false,
         "\a\x1b" "EBold\x1b" "F \x1bGtwice\x1bH \x1b-\x01under\x1b-\x00 \x0ewide\r\n"
         "x\x1bS\x00" "2\x1bT y\x1bS\x01" "i\x1bT O\bX \x0f" "compressed\x12\r\n"s,
         {0x5ae6de43187fe92eu}},
        {"graphics: bit images, and a line across the perforation inking both sheets", false,
         "\x1bK\x06\x00\x81\x42\x24\x18\xff\x00 img\r\n\x1b" "3\x25"s + std::string(61, '\n') + "across\r\n\x0c" "next\r\n",
         {0x1ba401d82fc5bc89u, 0x22dd274eef1a1bdcu}},
        {"daisy: bold, shadow, underline, half lines, reverse feed overstrike, a bell", true,
         "\a\x1bOBold\x1b& \x1bWShadow\x1b& \x1b" "Eunder\x1bR x\x1b" "Dsup\x1bU y\x1b" "Usub\x1b" "D\r\n"
         "line one\r\nline two\x1b\n\r________\n\r\x1b\x1f\x08narrow\x1bS wide"s,
         {0x906fa211cc8b40bdu}},
        {"daisy: a line across the perforation inking both sheets, backwards printing", true,
         "\x1b\x1e\x05"s + std::string(100, '\n') + "across\r\n\x1b" "6backwards\x1b" "5\x0c" "top",
         {0x0232818169b0e0c7u, 0xb5a47155406d1aedu}},
    };
    for (const PinnedJob& job : jobs) {
        SCOPED_TRACE(job.what);
        std::unique_ptr<pc::PrinterModel> printer;
        if (job.daisy) {
            printer = std::make_unique<pc::DaisyWheel>();
        } else {
            printer = std::make_unique<pc::GraphicsPrinter>();
        }
        for (char byte : job.bytes) printer->receive(static_cast<std::uint8_t>(byte));
        const pc::Paper& paper = printer->finish();
        std::vector<std::uint64_t> hashes;
        for (int sheet = 0; sheet < paper.sheet_count(); ++sheet) hashes.push_back(fnv1a(paper.render_sheet(sheet)));
        std::string listed;
        for (std::uint64_t h : hashes) {
            char text[32];
            // Pads to 16 digits, so a leading zero as in 0x0232818169b0e0c7 stays; the 21
            // characters and the terminator fit in 32.
            std::snprintf(text, sizeof text, "0x%016llxu, ", static_cast<unsigned long long>(h));
            listed += text;
        }
        // A missing or extra sheet fails too, as the lists then differ in length.
        EXPECT_EQ(hashes, job.sheets) << listed;
    }
}

}  // namespace
