#include "frontends/capture/capture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "devices/paper.h"
#include "frontends/capture/output_file.h"
#include "frontends/capture/packed_picture.h"
#include "frontends/capture/png_writer.h"
#include "frontends/capture/printout_pdf.h"
#include "machine/machine.h"

namespace pc {

void write_file(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = open_output_file(path);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    const bool flushed = std::fflush(file) == 0;
    const int saved_errno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(saved_errno));
    }
}

namespace {

// The directory made (or refused) before the first file in it is opened.
std::string prepared(const std::string& directory, std::string file) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error || !std::filesystem::is_directory(directory)) {
        throw std::runtime_error("cannot create output directory " + directory + ": " +
                                 (error ? error.message() : "not a directory"));
    }
    return file;
}

// A name the capture gives a snapshot's file ("012-key.png"); other files a
// user keeps in the folder ("123-holiday.png") are not the capture's to remove.
bool is_snapshot_name(const std::string& name) {
    const std::size_t number = sortable_number_length(name);
    if (number == 0) return false;
    const std::string rest = name.substr(number);
    for (const char* reason : {"-key", "-mode", "-exit"}) {
        for (const char* extension : {".png", ".bin", ".json"}) {
            if (rest == std::string(reason) + extension) return true;
        }
        for (const Monitor monitor : {Monitor::composite, Monitor::green, Monitor::amber, Monitor::white}) {
            if (rest == std::string(reason) + "." + monitor_name(monitor) + ".png") return true;
        }
    }
    return false;
}

// "page-N.png", as the printed pages are named.
bool is_page_name(const std::string& name) {
    const std::string prefix = "page-", suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

}  // namespace

void write_file(const std::string& path, const std::string& text) {
    write_file(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

CaptureDirectory::CaptureDirectory(std::string directory, Monitor monitor)
    : directory_(std::move(directory)),
      monitor_(monitor),
      console_(path("console.txt")),
      printer_(path("lpt1.prn")),
      sound_(prepared(directory_, path("sound.wav"))),
      pages_(directory_) {
    std::error_code error;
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
        const bool snapshot_file = is_snapshot_name(name);
        const bool printed_file = is_page_name(name) || name == "printer-log.txt";
        if (snapshot_file || printed_file) std::filesystem::remove(entry.path(), error);
    }
}

void CaptureDirectory::record_video(std::unique_ptr<VideoFile> video) {
    video_ = std::move(video);
    const std::string& path = video_->path();
    sound_.set_listener([this](const std::int16_t* samples, std::size_t count) { video_->add_sound(samples, count); });
    std::error_code error;
    const std::filesystem::path link = std::filesystem::relative(std::filesystem::absolute(path, error),
                                                                 std::filesystem::absolute(directory_, error), error);
    video_link_ = error || link.empty() ? path : link.generic_string();
}

const SnapshotRecord& CaptureDirectory::snapshot(Machine& machine, const std::string& reason) {
    char stem[64];
    std::snprintf(stem, sizeof stem, "%s-%s", sortable_number(snapshots_.size() + 1).c_str(), reason.c_str());
    const VideoAdapter& video = machine.video;
    const BiosData& bios = machine.bios_data;

    encoder_.encode(path(std::string(stem) + ".png"), video, video.display_page);
    std::string monitor_picture;
    if (monitor_ != Monitor::rgb) {
        monitor_picture = std::string(stem) + "." + monitor_name(monitor_) + ".png";
        encoder_.encode(path(monitor_picture), video, video.display_page, monitor_);
    }
    write_file(path(std::string(stem) + ".bin"), video.buffer(), video.buffer_size());

    const std::uint8_t page = bios.active_page() & 7;
    char json[512];
    std::snprintf(json, sizeof json,
                  "{\n  \"reason\": \"%s\",\n  \"mode\": %u,\n  \"colour_select\": %u,\n"
                  "  \"cursor\": {\"row\": %u, \"column\": %u},\n  \"time\": %.6f",
                  reason.c_str(), video.mode, video.colour_select, bios.cursor_row(page),
                  bios.cursor_column(page), machine.clock.seconds());
    std::string text = json;
    if (video.kind() == VideoKind::tandy) {
        text += ",\n  \"palette\": [";
        for (std::size_t i = 0; i < 16; ++i) text += (i ? ", " : "") + std::to_string(video.palette[i]);
        text += "]";
    }
    text += "\n}\n";
    write_file(path(std::string(stem) + ".json"), text);

    snapshots_.push_back({stem, reason, machine.clock.seconds(), video.mode, monitor_picture});
    return snapshots_.back();
}

CaptureDirectory::StreamedFile::~StreamedFile() {
    if (file_) std::fclose(file_);
}

void CaptureDirectory::StreamedFile::append(const std::uint8_t* bytes, std::size_t size) {
    if (!failure_.empty()) return;
    if (!file_) {
        file_ = open_output_file(path_);
        if (!file_) {
            failure_ = std::strerror(errno);
            return;
        }
    }
    if (size > 0 && std::fwrite(bytes, 1, size, file_) != size) failure_ = std::strerror(errno);
}

void CaptureDirectory::StreamedFile::finish() {
    append(nullptr, 0);
    if (file_) {
        const bool flushed = std::fflush(file_) == 0;
        const int saved_errno = errno;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (failure_.empty() && (!flushed || !closed)) failure_ = std::strerror(flushed ? errno : saved_errno);
    }
    if (!failure_.empty()) throw std::runtime_error("cannot write " + path_ + ": " + failure_);
}

void CaptureDirectory::record(Machine& machine) {
    sound_.record(machine);
    if (video_) video_->advance(machine);
    if (!machine.console.empty()) {
        console_.append(machine.console.data(), machine.console.size());
        machine.console.clear();
    }
    if (!machine.printer.bytes().empty()) {
        printer_.append(machine.printer.bytes().data(), machine.printer.bytes().size());
        machine.printer.forget_bytes();
    }
    if (PrinterModel* model = machine.printer.model()) {
        take_pages(*model);
    }
}

// The sheets that have left the printer, written as pages; after a page
// could not be written they are still taken, and let go of unwritten, so
// that the paper stays small.
void CaptureDirectory::take_pages(PrinterModel& model) {
    while (const std::optional<FinishedSheet> sheet = model.take_finished_sheet()) {
        if (!pages_failure_.empty()) continue;
        try {
            pages_.add(*sheet);
        } catch (const std::exception& failure) {
            pages_failure_ = failure.what();
        }
    }
}

// Each file is attempted even when an earlier one failed, so that what can be
// written is; the first failure is thrown after the index.
void CaptureDirectory::finish(Machine& machine, const std::string& program, const std::string& ended) {
    std::string first_failure;
    auto attempt = [&](auto&& write) {
        try {
            write();
        } catch (const std::exception& failure) {
            if (first_failure.empty()) first_failure = failure.what();
        }
    };
    attempt([&] { encoder_.finish(); });
    record(machine);
    attempt([&] { console_.finish(); });
    attempt([&] { printer_.finish(); });
    attempt([&] { sound_.finish(machine); });
    if (video_) attempt([&] { video_->finish(machine); });
    std::vector<std::string> pages;
    attempt([&] {
        if (PrinterModel* model = machine.printer.model()) {
            // The sheets still at the printer are written one by one, each let
            // go of once written; the PDF and the log are finished even after
            // a page could not be written.
            const Paper& paper = model->finish();
            take_pages(*model);
            pages = pages_.finish(paper);
        }
        if (!pages_failure_.empty()) throw std::runtime_error(pages_failure_);
    });
    std::string sound_note;
    if (sound_.full()) {
        char note[160];
        std::snprintf(note, sizeof note, " (the first %.0f s: a WAV file holds no more)",
                      static_cast<double>(sound_.max_samples()) / audio_sample_rate);
        sound_note = note;
    }
    indexed_program_ = program;
    indexed_ended_ = first_failure.empty() ? ended : ended + "; " + first_failure;
    indexed_pages_ = pages;
    indexed_sound_note_ = sound_note;
    indexed_ = true;
    attempt([&] { write_index(indexed_program_, indexed_ended_, indexed_pages_, indexed_sound_note_); });
    if (!first_failure.empty()) throw std::runtime_error(first_failure);
}

void CaptureDirectory::update_index() {
    if (indexed_ && screenshots_.size() != indexed_screenshots_) {
        write_index(indexed_program_, indexed_ended_, indexed_pages_, indexed_sound_note_);
    }
}

void CapturingFrontend::key_wanted(Machine& machine) {
    capture_.record(machine);
    shown_.key_wanted(machine);
}

void CapturingFrontend::key_polled(Machine& machine) { shown_.key_polled(machine); }

void CapturingFrontend::before_mode_set(Machine& machine) {
    capture_.record(machine);
    shown_.before_mode_set(machine);
}

void CapturingFrontend::after_mode_set(Machine& machine) { shown_.after_mode_set(machine); }

// Console text without time passing (a program printing and printing) is
// written out a block at a time.
void CapturingFrontend::console_output(Machine& machine, std::uint8_t byte) {
    shown_.console_output(machine, byte);
    if (machine.console.size() >= 65536) capture_.record(machine);
}

void CapturingFrontend::time_passed(Machine& machine) {
    shown_.time_passed(machine);
    capture_.record(machine);
}

void CapturingFrontend::program_ended(Machine& machine) {
    if (keep_last_screen_) capture_.snapshot(machine, "exit");
    shown_.program_ended(machine);
}

namespace {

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
                                   const std::vector<std::string>& pages, const std::string& sound_note) const {
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + html_escape(program) + " on the virtual PC</title>\n";
    html += "<style>body{font-family:sans-serif;background:#222;color:#ddd;margin:2em}"
            "figure{display:inline-block;margin:1em;vertical-align:top}"
            "img{image-rendering:pixelated;border:1px solid #555;max-width:100%}"
            "a{color:#8cf}figcaption{margin-top:.3em}</style>\n</head>\n<body>\n";
    html += "<h1>" + html_escape(program) + "</h1>\n";
    html += "<p>" + std::to_string(snapshots_.size()) + (snapshots_.size() == 1 ? " screen" : " screens") + "; run " +
            html_escape(ended) + ".</p>\n";
    html += "<h2>Sound</h2>\n<audio controls src=\"sound.wav\"></audio> "
            "<a href=\"sound.wav\">sound.wav</a>" + html_escape(sound_note) + "\n";
    if (video_) {
        // Browsers play the form to share; the lossless one wants a player that knows FFV1.
        const std::string link = html_escape(video_link_);
        html += "<h2>Video</h2>\n";
        if (video_->form() == VideoFile::Form::sharing) {
            html += "<video controls width=\"704\" src=\"" + link + "\"></video> ";
        }
        html += "<a href=\"" + link + "\">" + link + "</a> (the whole run" +
                (video_->form() == VideoFile::Form::lossless ? ", lossless: FFV1 and PCM in Matroska" : "") + ")\n";
    }
    html += "<h2>Screens</h2>\n";
    for (const SnapshotRecord& shot : snapshots_) {
        char caption[160];
        std::snprintf(caption, sizeof caption, "%s &mdash; %s at %.3f s, mode %u", shot.stem.c_str(),
                      shot.reason.c_str(), shot.seconds, shot.mode);
        // On another monitor its picture is shown, the RGB one linked.
        const std::string shown = shot.monitor_picture.empty() ? shot.stem + ".png" : shot.monitor_picture;
        const std::string rgb_link =
            shot.monitor_picture.empty() ? "" : "<a href=\"" + shot.stem + ".png\">rgb</a>, ";
        html += "<figure><a href=\"" + shown + "\"><img src=\"" + shown + "\" width=\"704\" alt=\"" + shot.stem +
                "\"></a><figcaption>" + caption + " (" + rgb_link + "<a href=\"" + shot.stem +
                ".json\">json</a>, <a href=\"" + shot.stem + ".bin\">raw</a>)</figcaption></figure>\n";
    }
    indexed_screenshots_ = screenshots_.size();
    html += screenshots_.html();
    if (!pages.empty()) {
        html += "<h2>Printed pages</h2>\n";
        for (const std::string& page : pages) {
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

PrintedPages::PrintedPages(std::string directory)
    : directory_(std::move(directory)), pdf_(directory_ + "/printout.pdf") {}

void PrintedPages::add(const FinishedSheet& sheet) {
    const std::string name = "page-" + std::to_string(sheet.number + 1) + ".png";
    const PackedPicture picture = pack_picture(Paper::pixel_width, Paper::pixel_height, sheet.pixels);
    write_packed_png(directory_ + "/" + name, picture);
    pdf_.add_page(picture, Paper::dots_per_inch);
    names_.push_back(name);
}

std::vector<std::string> PrintedPages::finish(const Paper& paper) {
    const int sheets = paper.sheet_count();
    for (int sheet = paper.first_held_sheet(); sheet < sheets; ++sheet) add({sheet, paper.render_sheet(sheet)});
    pdf_.finish();
    std::vector<std::string> names = names_;
    if (sheets > 0) names.push_back("printout.pdf");
    if (!paper.log_lines().empty()) {
        std::string text;
        for (const std::string& line : paper.log_lines()) text += line + "\n";
        write_file(directory_ + "/printer-log.txt", text);
        names.push_back("printer-log.txt");
    }
    return names;
}

std::vector<std::string> write_paper(const Paper& paper, const std::string& directory) {
    return PrintedPages(directory).finish(paper);
}

}  // namespace pc
