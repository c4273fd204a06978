/*
 * Turns a run of the virtual PC into a directory of output that can be browsed through index.html.
 * Constructing a CaptureDirectory prepares the directory and clears earlier screens and pages.
 * Each snapshot() then writes one screen as picture, raw video memory and JSON, and adds a record
 * to snapshots_, the shared list that numbers the next screen and later fills the index. finish()
 * belongs after the last snapshot: it finishes the encoder, writes console, printer, sound and
 * paper output, and builds the index last. Failed writes travel as exceptions, which snapshot()
 * lets through and finish() collects.
 */
#include "frontends/capture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "devices/paper.h"
#include "frontends/output_file.h"
#include "frontends/png_writer.h"
#include "frontends/sound_file.h"
#include "machine/machine.h"

namespace pc {

// Throws std::runtime_error with the path and the system's message when the file can't be opened
// or written in full.
void write_file(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = open_output_file(path);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    // A size of 0 counts as written without calling fwrite, so empty output still leaves an empty
    // file and bytes may then be null.
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    // Buffered bytes may meet a full disk only here, after fwrite has reported success.
    const bool flushed = std::fflush(file) == 0;
    // Copied before fclose, which may change errno; the file is closed before the throw, so a
    // failed write doesn't leak the handle.
    const int saved_errno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(saved_errno));
    }
}

void write_file(const std::string& path, const std::string& text) {
    write_file(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Throws when the directory can't be made or written to, so a bad path shows up before the first
// snapshot.
CaptureDirectory::CaptureDirectory(std::string directory) : directory_(std::move(directory)) {
    std::error_code error;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(directory_, error);
    if (error || !std::filesystem::is_directory(directory_)) {
        throw std::runtime_error("cannot create output directory " + directory_ + ": " +
                                 (error ? error.message() : "not a directory"));
    }
    // Creating a file is the test of write access; the probe is removed again at once.
    const std::string probe = path(".write-test");
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) {
        throw std::runtime_error("cannot write to output directory " + directory_ + ": " + std::strerror(errno));
    }
    std::fclose(file);
    std::filesystem::remove(probe, error);
    // A fresh capture: snapshots and printed pages of an earlier run would mislead.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        const std::string name = entry.path().filename().string();
        // Matches the names snapshot() makes, such as 001-key.png with its .bin and .json, by
        // leading digit and extension. A change to the stem or the extensions there has to be
        // repeated here.
        const bool snapshot_file = name.size() > 4 && name[0] >= '0' && name[0] <= '9' &&
                                   (entry.path().extension() == ".png" || entry.path().extension() == ".bin" ||
                                    entry.path().extension() == ".json");
        const bool printed_file =
            (name.rfind("page-", 0) == 0 && entry.path().extension() == ".png") || name == "printer-log.txt";
        if (snapshot_file || printed_file) std::filesystem::remove(entry.path(), error);
    }
}

const SnapshotRecord& CaptureDirectory::snapshot(Machine& machine, const std::string& reason) {
    char stem[32];
    // The number comes from the records so far: with none the stem starts with 001, with twelve it
    // starts with 013. The buffer holds 31 characters, so a long reason is cut in the file name,
    // but the leading number still keeps stems apart.
    std::snprintf(stem, sizeof stem, "%03zu-%s", snapshots_.size() + 1, reason.c_str());
    const VideoAdapter& video = machine.video;
    const VideoBiosState& bios = machine.video_bios;

    encoder_.encode(path(std::string(stem) + ".png"), video, bios.active_page);
    write_file(path(std::string(stem) + ".bin"), video.buffer(), video.buffer_size());

    // Keeps the index into the cursor arrays within 0 to 7; a page of 9 would read entry 1.
    const std::uint8_t page = bios.active_page & 7;
    char json[512];
    std::snprintf(json, sizeof json,
                  "{\n  \"reason\": \"%s\",\n  \"mode\": %u,\n  \"colour_select\": %u,\n"
                  "  \"cursor\": {\"row\": %u, \"column\": %u},\n  \"time\": %.6f",
                  reason.c_str(), video.mode, video.colour_select, bios.cursor_row[page],
                  bios.cursor_column[page], machine.clock.seconds());
    // The object is still open at this point, so that the Tandy palette can follow; the closing
    // brace is added after it.
    std::string text = json;
    if (video.kind() == VideoKind::tandy) {
        text += ",\n  \"palette\": [";
        for (int i = 0; i < 16; ++i) text += (i ? ", " : "") + std::to_string(video.palette[i]);
        text += "]";
    }
    text += "\n}\n";
    write_file(path(std::string(stem) + ".json"), text);

    // Recorded after the three writes: if one throws, the index doesn't list the screen and the
    // next snapshot takes the same number.
    snapshots_.push_back({stem, reason, machine.clock.seconds(), video.mode});
    return snapshots_.back();
}

// Each file is attempted even when an earlier one failed, so that what can be
// written is; the first failure is thrown after the index.
void CaptureDirectory::finish(Machine& machine, const std::string& program, const std::string& ended) {
    std::string first_failure;
    // Runs one step and keeps only the first failure's message; later steps still run.
    auto attempt = [&](auto&& write) {
        try {
            write();
        } catch (const std::exception& failure) {
            if (first_failure.empty()) first_failure = failure.what();
        }
    };
    attempt([&] { encoder_.finish(); });
    attempt([&] { write_file(path("console.txt"), machine.console.data(), machine.console.size()); });
    attempt([&] { write_file(path("lpt1.prn"), machine.printer.bytes().data(), machine.printer.bytes().size()); });
    attempt([&] { write_sound_file(machine, path("sound.wav")); });
    std::vector<std::string> pages;
    attempt([&] {
        // Without a printer model the list stays empty, and the index leaves out its section on
        // printed pages.
        if (PrinterModel* model = machine.printer.model()) pages = write_paper(model->finish(), directory_);
    });
    // Runs last because it needs the page names and the first failure, which is appended to the
    // ending after a semicolon. A failure of the index itself is caught too and thrown below if it
    // is the first.
    attempt([&] { write_index(program, first_failure.empty() ? ended : ended + "; " + first_failure, pages, true); });
    if (!first_failure.empty()) throw std::runtime_error(first_failure);
}

namespace {

// Works character by character in one pass, so the ampersand of an inserted entity is not escaped
// again: a<b becomes a&lt;b.
std::string html_escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

void CaptureDirectory::write_index(const std::string& program, const std::string& ended,
                                   const std::vector<std::string>& pages, bool sound) const {
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + html_escape(program) + " on the virtual PC</title>\n";
    html += "<style>body{font-family:sans-serif;background:#222;color:#ddd;margin:2em}"
            "figure{display:inline-block;margin:1em;vertical-align:top}"
            "img{image-rendering:pixelated;border:1px solid #555;max-width:100%}"
            "a{color:#8cf}figcaption{margin-top:.3em}</style>\n</head>\n<body>\n";
    html += "<h1>" + html_escape(program) + "</h1>\n";
    html += "<p>" + std::to_string(snapshots_.size()) + " screens; run " + html_escape(ended) + ".</p>\n";
    if (sound) {
        html += "<h2>Sound</h2>\n<audio controls src=\"sound.wav\"></audio> "
                "<a href=\"sound.wav\">sound.wav</a>\n";
    }
    html += "<h2>Screens</h2>\n";
    for (const SnapshotRecord& shot : snapshots_) {
        char caption[160];
        std::snprintf(caption, sizeof caption, "%s &mdash; %s at %.3f s, mode %u", shot.stem.c_str(),
                      shot.reason.c_str(), shot.seconds, shot.mode);
        html += "<figure><a href=\"" + shot.stem + ".png\"><img src=\"" + shot.stem +
                ".png\" width=\"704\" alt=\"" + shot.stem + "\"></a><figcaption>" + caption +
                " (<a href=\"" + shot.stem + ".json\">json</a>, <a href=\"" + shot.stem +
                ".bin\">raw</a>)</figcaption></figure>\n";
    }
    if (!pages.empty()) {
        html += "<h2>Printed pages</h2>\n";
        for (const std::string& page : pages) {
            // The length check comes first because size() - 4 would wrap around for a shorter
            // name. page-1.png is shown as a picture, while printer-log.txt becomes a plain link.
            const bool image = page.size() > 4 && page.compare(page.size() - 4, 4, ".png") == 0;
            if (image) {
                html += "<figure><a href=\"" + page + "\"><img src=\"" + page + "\" width=\"600\" alt=\"" +
                        page + "\"></a><figcaption>" + page + "</figcaption></figure>\n";
            } else {
                html += "<p><a href=\"" + page + "\">" + page + "</a></p>\n";
            }
        }
    }
    html += "<h2>Files</h2>\n<p><a href=\"console.txt\">console.txt</a> (console output), "
            "<a href=\"lpt1.prn\">lpt1.prn</a> (bytes sent to the printer)</p>\n";
    html += "</body>\n</html>\n";
    write_file(path("index.html"), html);
}

// Returns bare file names, without the directory, because index.html links to them from beside
// them.
std::vector<std::string> write_paper(const Paper& paper, const std::string& directory) {
    std::vector<std::string> names;
    const int sheets = paper.sheet_count();
    for (int sheet = 0; sheet < sheets; ++sheet) {
        // Sheets count from 0 in the paper but from 1 in the file names, so sheet 0 becomes
        // page-1.png.
        const std::string name = "page-" + std::to_string(sheet + 1) + ".png";
        write_png(directory + "/" + name, Paper::pixel_width, Paper::pixel_height, paper.render_sheet(sheet));
        names.push_back(name);
    }
    if (!paper.log_lines().empty()) {
        std::string text;
        for (const std::string& line : paper.log_lines()) text += line + "\n";
        write_file(directory + "/printer-log.txt", text);
        names.push_back("printer-log.txt");
    }
    return names;
}

}  // namespace pc
