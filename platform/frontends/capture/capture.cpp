#include "frontends/capture/capture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "devices/paper.h"
#include "frontends/capture/output_file.h"
#include "frontends/capture/packed_picture.h"
#include "frontends/capture/png_writer.h"
#include "frontends/capture/printout_pdf.h"
#include "machine/machine.h"
#include "tables/clock.h"

namespace pc {

namespace {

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
bool is_page_name(const std::string& name) { return is_numbered_name(name, "page-", ".png"); }

// The files of an earlier capture: a fresh one replaces them all, so that
// nothing of that run can pass for this one's. The window's screenshots and
// any other file a user keeps there stay.
bool is_capture_name(const std::string& name) {
    static const char* const fixed[] = {"console.txt", "lpt1.prn", "sound.wav", "printout.pdf", "printer-log.txt",
                                        CaptureIndex::room_name};
    for (const char* file : fixed) {
        if (name == file) return true;
    }
    return is_snapshot_name(name) || is_page_name(name) || CaptureIndex::is_page_name(name);
}

// A file the capture (or the window's screenshots) was writing when a run was killed outright.
bool is_unfinished_name(const std::string& name) {
    const std::string suffix = ".part";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string whole = name.substr(0, name.size() - suffix.size());
    return is_capture_name(whole) || (whole.rfind("screenshot-", 0) == 0 && whole.size() > 4 &&
                                      whole.compare(whole.size() - 4, 4, ".png") == 0);
}

}  // namespace

CaptureDirectory::CaptureDirectory(std::string directory, Monitor monitor, const std::string& program)
    : CaptureDirectory(OutputFolder(std::move(directory)), monitor, program) {}

CaptureDirectory::CaptureDirectory(OutputFolder folder, Monitor monitor, const std::string& program)
    : folder_(std::move(folder)),
      monitor_(monitor),
      index_(folder_.path()),
      console_(path("console.txt")),
      printer_(path("lpt1.prn")),
      sound_(path("sound.wav")),
      pages_(folder_.path()) {
    // Room first: a disk too full for the index refuses the run with the earlier capture as it was.
    index_.keep_room(0);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory(), error)) {
        const std::string name = entry.path().filename().string();
        // A link or device a user put in a file's place is theirs: written through, not removed.
        const bool plain = entry.is_regular_file(error) && !entry.is_symlink(error);
        const bool earlier = is_snapshot_name(name) || is_page_name(name) || (plain && is_capture_name(name));
        if ((earlier && name != "index.html" && name != CaptureIndex::room_name) || (plain && is_unfinished_name(name))) {
            std::filesystem::remove(entry.path(), error);
        }
    }
    try {
        index_.write_placeholder(program);
    } catch (const std::exception&) {
        // The earlier index would speak of files no longer there.
        std::filesystem::remove(path("index.html"), error);
        throw;
    }
}

void CaptureDirectory::record_video(std::unique_ptr<VideoFile> video) {
    video_ = std::move(video);
    const std::string& path = video_->path();
    sound_.set_listener([this](const std::int16_t* samples, std::size_t count) { video_->add_sound(samples, count); });
    std::error_code error;
    const std::filesystem::path link = std::filesystem::relative(std::filesystem::absolute(path, error),
                                                                 std::filesystem::absolute(directory(), error), error);
    indexed_contents_.video_link = error || link.empty() ? path : link.generic_string();
    // Browsers play the form to share; the lossless one wants a player that knows FFV1.
    indexed_contents_.video_plays = video_->form() == VideoFile::Form::sharing;
    if (video_->form() == VideoFile::Form::lossless) indexed_contents_.video_note = ", lossless: FFV1 and PCM in Matroska";
}

CaptureDirectory::Snapshot CaptureDirectory::snapshot(Machine& machine, const std::string& reason) {
    const VideoAdapter& video = machine.video;
    const BiosData& bios = machine.bios_data;
    const std::uint8_t page = bios.active_page() & 7;
    char json[512];
    std::snprintf(json, sizeof json,
                  "{\n  \"reason\": \"%s\",\n  \"mode\": %u,\n  \"colour_select\": %u,\n"
                  "  \"cursor\": {\"row\": %u, \"column\": %u}",
                  reason.c_str(), video.mode, video.colour_select, bios.cursor_row(page), bios.cursor_column(page));
    std::string state = json;
    if (video.kind() == VideoKind::tandy) {
        state += ",\n  \"palette\": [";
        for (std::size_t i = 0; i < 16; ++i) state += (i ? ", " : "") + std::to_string(video.palette[i]);
        state += "]";
    }

    // The screen and everything its files say but the time.
    std::vector<std::uint8_t> screen(video.buffer(), video.buffer() + video.buffer_size());
    screen.insert(screen.end(), state.begin(), state.end());
    screen.push_back(video.display_page);
    const double now = machine.clock.seconds();
    if (!snapshots_.empty() && screen == last_written_) {
        SnapshotRecord& last = snapshots_.back();
        ++last.repeats;
        last.last_seconds = now;
        return Snapshot::repeated;
    }
    if (snapshots_.size() >= max_snapshots_) {
        if (over_limit_++ == 0) limit_reached_at_ = now;
        return Snapshot::over_limit;
    }
    index_.keep_room(snapshots_.size() + 1);

    const std::string stem = sortable_number(snapshots_.size() + 1) + "-" + reason;
    encoder_.encode(path(stem + ".png"), video, video.display_page);
    std::string monitor_picture;
    if (monitor_ != Monitor::rgb) {
        monitor_picture = stem + "." + monitor_name(monitor_) + ".png";
        encoder_.encode(path(monitor_picture), video, video.display_page, monitor_);
    }
    write_file(path(stem + ".bin"), video.buffer(), video.buffer_size());
    // The state with the time inserted after the cursor, where it has always been.
    const std::size_t cursor_end = state.find('}') + 1;
    char time[64];
    std::snprintf(time, sizeof time, ",\n  \"time\": %.6f", now);
    write_file(path(stem + ".json"), state.substr(0, cursor_end) + time + state.substr(cursor_end) + "\n}\n");

    last_written_ = std::move(screen);
    snapshots_.push_back({stem, reason, now, video.mode, monitor_picture, 0, 0.0, {}});
    return Snapshot::written;
}

void CaptureDirectory::take(Machine& machine, const std::function<bool()>& go_on) {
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
        take_pages(*model, go_on);
    }
}

void CaptureDirectory::printed(Machine& machine) {
    if (pages_prepared_ || !machine.printer.model()) return;
    pages_prepared_ = true;
    pages_.prepare();
}

std::string CaptureDirectory::first_failure() const {
    for (const std::string* failure : {&console_.failure(), &printer_.failure(), &sound_.failure(), &pages_failure_}) {
        if (!failure->empty()) return *failure;
    }
    return {};
}

void CaptureDirectory::record(Machine& machine) {
    // A folder taken away is the cause of whatever fails after: said first.
    std::string failure;
    const auto now = std::chrono::steady_clock::now();
    if (!failure_reported_ && now - folder_checked_ >= folder_check_interval) {
        folder_checked_ = now;
        try {
            folder_.check();
        } catch (const std::exception& gone) {
            failure = gone.what();
        }
    }
    take(machine);
    if (failure_reported_) return;
    if (failure.empty()) failure = first_failure();
    if (!failure.empty()) {
        failure_reported_ = true;
        throw std::runtime_error(failure);
    }
}

// The sheets that have left the printer, written as pages; after a page
// could not be written they are still taken, and let go of unwritten, so
// that the paper stays small.
bool CaptureDirectory::take_pages(PrinterModel& model, const std::function<bool()>& go_on) {
    for (;;) {
        if (go_on && !go_on()) return false;
        const std::optional<FinishedSheet> sheet = model.take_finished_sheet();
        if (!sheet) return true;
        if (!pages_failure_.empty()) continue;
        try {
            pages_.add(*sheet);
        } catch (const std::exception& failure) {
            pages_failure_ = failure.what();
        }
    }
}

// A snapshot whose file is not there (its write failed) is listed without it.
void CaptureDirectory::note_missing_files() {
    std::error_code error;
    for (SnapshotRecord& shot : snapshots_) {
        shot.missing.clear();
        for (const char* extension : {".png", ".bin", ".json"}) {
            if (!std::filesystem::exists(path(shot.stem + extension), error)) shot.missing.push_back(shot.stem + extension);
        }
        if (!shot.monitor_picture.empty() && !std::filesystem::exists(path(shot.monitor_picture), error)) {
            shot.missing.push_back(shot.monitor_picture);
        }
    }
}

// Each file is attempted even when an earlier one failed, so that what can be
// written is; the first failure is thrown after the index.
void CaptureDirectory::finish(Machine& machine, const std::string& program, const std::string& ended) {
    std::vector<std::string> failures;
    auto attempt = [&](auto&& write) {
        try {
            write();
        } catch (const std::exception& failure) {
            if (std::find(failures.begin(), failures.end(), failure.what()) == failures.end()) {
                failures.push_back(failure.what());
            }
        }
    };
    std::string cut_by;
    const auto go_on = [&] {
        if (cut_short_ && cut_by.empty()) cut_by = cut_short_();
        return cut_by.empty();
    };
    take(machine, go_on);
    attempt([&] { console_.close(); });
    attempt([&] { printer_.close(); });
    attempt([&] { sound_.finish(machine); });
    if (video_) attempt([&] { video_->finish(machine); });
    std::vector<std::string> pages;
    attempt([&] {
        if (PrinterModel* model = machine.printer.model()) {
            // The sheets still at the printer are written one by one, each let
            // go of once written; the PDF and the log are finished even after
            // a page could not be written.
            const Paper& paper = model->finish();
            take_pages(*model, go_on);
            pages = pages_.finish(paper, go_on);
        }
        if (!pages_failure_.empty()) throw std::runtime_error(pages_failure_);
    });
    // The last screens are encoded beside all of the above; a failure of
    // theirs is still said first.
    try {
        encoder_.finish();
        encoder_.wind_down();  // its threads end beside what is left
    } catch (const std::exception& failure) {
        std::erase(failures, std::string(failure.what()));
        failures.insert(failures.begin(), failure.what());
    }
    // With the folder gone there is nowhere left to say anything but here.
    folder_.check();

    std::vector<std::string> notes;
    if (cut_by.empty() && cut_short_) {
        if (const std::string late = cut_short_(); !late.empty()) {
            noticed_stop_ = late;
            notes.push_back(late + " came while the capture was being finished; nothing of it was left out.");
        }
    }
    if (!cut_by.empty()) noticed_stop_ = cut_by;
    if (!cut_by.empty()) {
        notes.push_back("The capture was cut short by " + cut_by + ": the printed pages from page " +
                        std::to_string(pages_.written().size() + 1) + " on were not written.");
    }
    if (over_limit_ > 0) {
        char note[256];
        std::snprintf(note, sizeof note,
                      "The limit of %zu screens was reached at %.3f s: %zu later %s not saved "
                      "(--max-snapshots sets the limit).",
                      max_snapshots_, limit_reached_at_, over_limit_, over_limit_ == 1 ? "screen was" : "screens were");
        notes.push_back(note);
    }
    if (!pages_.written().empty()) {
        if (const std::string why = PrintoutPdf::why_not_available(); !why.empty()) {
            notes.push_back("No printout.pdf was made (" + why + "; it needs qpdf: apt-get install libqpdf-dev).");
        }
    }
    for (std::size_t i = 1; i < failures.size(); ++i) notes.push_back("Also: " + failures[i] + ".");
    std::string sound_note;
    if (sound_.full()) {
        char note[160];
        std::snprintf(note, sizeof note, " (the first %.0f s: a WAV file holds no more)",
                      static_cast<double>(sound_.max_samples()) / audio_sample_rate);
        sound_note = note;
    }
    note_missing_files();
    indexed_ = true;
    indexed_contents_.program = program;
    const bool said = failures.empty() || ended.find(failures.front()) != std::string::npos;
    indexed_contents_.ended = said ? ended : ended + "; " + failures.front();
    indexed_contents_.sound_note = sound_note;
    indexed_contents_.snapshots = &snapshots_;
    indexed_contents_.pages = pages.empty() ? pages_.written() : pages;
    indexed_contents_.notes = notes;
    attempt([&] { write_index(); });
    if (!failures.empty()) throw std::runtime_error(failures.front());
}

void CaptureDirectory::update_index() {
    if (indexed_ && screenshots_.size() != indexed_screenshots_) write_index();
}

void CaptureDirectory::write_index() {
    IndexContents contents = indexed_contents_;
    indexed_screenshots_ = screenshots_.size();
    contents.screenshots_html = screenshots_.html();
    index_.write(contents);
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

void CapturingFrontend::printer_output(Machine& machine, std::uint8_t byte) {
    shown_.printer_output(machine, byte);
    capture_.printed(machine);
}

// Busy waits tell of time passing at every step they take: the files are
// brought up to date a tenth of a second of virtual time at a time (each
// time a few system calls: the folder checked, the samples appended, the
// WAV header's sizes kept true).
void CapturingFrontend::time_passed(Machine& machine) {
    shown_.time_passed(machine);
    const std::uint64_t now = machine.clock.cycles();
    if (now < next_record_) return;
    next_record_ = now + static_cast<std::uint64_t>(cpu_hz / 10);
    capture_.record(machine);
}

void CapturingFrontend::program_ended(Machine& machine) {
    if (keep_last_screen_) capture_.snapshot(machine, "exit");
    shown_.program_ended(machine);
}

PrintedPages::PrintedPages(std::string directory)
    : directory_(std::move(directory)), pdf_(directory_ + "/printout.pdf") {}

void PrintedPages::prepare() {
    if (!workers_) workers_ = std::make_unique<Workers>(Workers::for_parts(packed_parts_most));
    PrintoutPdf::prepare();
}

void PrintedPages::add(const FinishedSheet& sheet) {
    const std::string name = "page-" + std::to_string(sheet.number + 1) + ".png";
    Workers* workers = workers_.get();
    const PackedPicture picture =
        sheet.row_at.empty() ? pack_picture(Paper::pixel_width, Paper::pixel_height, sheet.pixels, workers)
                             : pack_picture(Paper::pixel_width, sheet.palette, sheet.rows, sheet.row_at, workers);
    write_packed_png(directory_ + "/" + name, picture);
    pdf_.add_page(picture, Paper::dots_per_inch);
    names_.push_back(name);
}

std::vector<std::string> PrintedPages::finish(const Paper& paper, const std::function<bool()>& go_on) {
    const int sheets = paper.sheet_count();
    for (int sheet = paper.first_held_sheet(); sheet < sheets; ++sheet) {
        if (go_on && !go_on()) break;
        add(paper.render_finished(sheet));
    }
    if (workers_) workers_->wind_down();
    pdf_.finish();
    std::vector<std::string> names = names_;
    if (!names_.empty() && PrintoutPdf::available()) names.push_back("printout.pdf");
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
