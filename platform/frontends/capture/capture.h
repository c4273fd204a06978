// capture.h - the files a headless run leaves in its output directory.
//
//   001-key.png   the screen as a person sees it on the RGB monitor (border included)
//   001-key.composite.png  the same on the monitor chosen, when not rgb (monitor.h)
//   001-key.bin   the raw video buffer (16384 bytes on the CGA, 32768 on the Tandy)
//   001-key.json  mode, colour registers, cursor and virtual time
//   console.txt   every byte written through the console
//   lpt1.prn      every byte sent to the printer
//   sound.wav     the speaker, the whole run in time order
//   page-1.png    each printed sheet, and printout.pdf: all of them at paper size
//   index.html    everything above in order, viewable without a server
//                 (index-2.html ... for screens past the first page's)
//
// Each file is written whole under a temporary name and renamed into place
// (output_file.h), or, for the three that grow as the run goes, kept
// complete as far as it goes; index.html says what the run left and what it
// could not. At the start the earlier run's index makes way for one saying
// the run has not finished, and the earlier run's files go. A snapshot the
// same as the one before is not written again (the index counts it), and
// past a limit snapshots stop (the index says where).
//
// Every write is checked; a failure throws std::runtime_error naming the
// file, at the first call that meets it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/monitor.h"
#include "devices/paper.h"
#include "frontends/capture/capture_index.h"
#include "frontends/capture/output_file.h"
#include "frontends/capture/output_folder.h"
#include "frontends/capture/printout_pdf.h"
#include "frontends/capture/screen_png.h"
#include "frontends/capture/screenshot_list.h"
#include "frontends/capture/sound_file.h"
#include "frontends/capture/video_file.h"
#include "frontends/capture/workers.h"
#include "machine/frontend.h"

namespace pc {

class Machine;
class Paper;
class PrinterModel;

// The printed sheets written as they leave the printer: page-N.png each, its
// compressed picture kept for printout.pdf, so that a long printout never sits
// in memory as pixels.
class PrintedPages {
public:
    explicit PrintedPages(std::string directory);
    // Throws on a write error.
    void add(const FinishedSheet& sheet);
    // Writes the sheets still on `paper` up to the last with ink, completes
    // printout.pdf and writes printer-log.txt when the log has lines; returns
    // the names written, pages first. `go_on`, asked before each sheet, can
    // stop the sheets there (the PDF and the log are still completed). Throws
    // on a write error.
    std::vector<std::string> finish(const Paper& paper, const std::function<bool()>& go_on = {});
    // The names of the pages written so far.
    const std::vector<std::string>& written() const { return names_; }
    // A page is likely to come: the threads its pictures are packed on
    // start, and then what printout.pdf is made with starts loading
    // (workers.h says why in that order).
    void prepare();

private:
    std::string directory_;
    std::unique_ptr<Workers> workers_;  // once prepared
    PrintoutPdf pdf_;
    std::vector<std::string> names_;
};

class CaptureDirectory {
public:
    // Makes the folder ready (output_folder.h), clears the earlier run's
    // capture and puts the placeholder index there; throws
    // std::runtime_error with a one-line reason otherwise. Snapshots are
    // also pictured on `monitor` when it is not rgb.
    explicit CaptureDirectory(std::string directory, Monitor monitor = Monitor::rgb,
                              const std::string& program = "capture");
    explicit CaptureDirectory(OutputFolder folder, Monitor monitor = Monitor::rgb,
                              const std::string& program = "capture");

    const std::string& directory() const { return folder_.path(); }
    std::string path(const std::string& name) const { return directory() + "/" + name; }

    // Records the whole run in `video` too, with the sound that goes into
    // sound.wav; index.html links it.
    void record_video(std::unique_ptr<VideoFile> video);

    // Snapshots past this many are not written (the index says so).
    void set_max_snapshots(std::size_t count) { max_snapshots_ = count; }
    // Asked while the capture finishes its printed pages: a reason
    // ("SIGTERM") cuts them short there, empty lets them go on.
    void set_cut_short(std::function<std::string()> reason) { cut_short_ = std::move(reason); }
    // The reason finish() met (and the index says), or empty.
    const std::string& noticed_stop() const { return noticed_stop_; }

    enum class Snapshot { written, repeated, over_limit };
    // Writes snapshot N of the machine's screen (its PNG on a worker thread:
    // a PNG that cannot be written is reported by a later snapshot or
    // finish); the same screen as the last one written is counted on it
    // instead, and past the limit nothing is written.
    Snapshot snapshot(Machine& machine, const std::string& reason);
    const std::vector<SnapshotRecord>& snapshots() const { return snapshots_; }
    std::size_t max_snapshots() const { return max_snapshots_; }

    // Writes what the run has made since the last call: the sound the
    // speaker's timeline has settled, the console's and the printer's new
    // bytes (which the machine then lets go of), the printed sheets. Throws
    // the first write error when it is met (a full disk), once, and when the
    // folder was removed or replaced.
    void record(Machine& machine);

    // The printer was given a byte: pages are likely to come, and their
    // making is prepared at the first (a run that sends the printer nothing
    // never loads what the PDF is made with).
    void printed(Machine& machine);

    // The rest of console.txt, lpt1.prn and sound.wav, the printed pages and
    // index.html. `ended` says how the run ended, as describe() of run.h puts
    // it ("to the end", "stopped by SIGINT at 1.234 s of virtual time", ...).
    void finish(Machine& machine, const std::string& program, const std::string& ended);

    // The printed pages and files finish() wrote ("page-1.png", "printout.pdf").
    const std::vector<std::string>& printed() const { return indexed_contents_.pages; }

    // Screenshots a window saved in the directory; index.html lists them.
    ScreenshotList& screenshots() { return screenshots_; }
    // Writes index.html again if screenshots came after finish().
    void update_index();

private:
    void take(Machine& machine, const std::function<bool()>& go_on = {});
    // False when `go_on` stopped it.
    bool take_pages(PrinterModel& model, const std::function<bool()>& go_on = {});
    std::string first_failure() const;
    void note_missing_files();
    void write_index();

    OutputFolder folder_;
    // Looked at now and then (a tenth of a second of the host's time), not at every record.
    static constexpr std::chrono::milliseconds folder_check_interval{100};
    std::chrono::steady_clock::time_point folder_checked_{};
    Monitor monitor_;
    CaptureIndex index_;
    std::vector<SnapshotRecord> snapshots_;
    std::size_t max_snapshots_ = default_max_snapshots;
    std::vector<std::uint8_t> last_written_;  // the last snapshot's screen and state, for repeats
    std::size_t over_limit_ = 0;              // snapshots not written past the limit
    double limit_reached_at_ = 0.0;
    ScreenEncoder encoder_;  // the PNGs, written while the program runs on
    GrowingFile console_;
    GrowingFile printer_;
    SoundRecorder sound_;
    PrintedPages pages_;
    bool pages_prepared_ = false;
    std::string pages_failure_;  // the first error writing a sheet
    std::unique_ptr<VideoFile> video_;
    bool failure_reported_ = false;
    std::function<std::string()> cut_short_;
    std::string noticed_stop_;
    ScreenshotList screenshots_;
    // What finish() put in the index, for writing it again.
    IndexContents indexed_contents_;
    std::size_t indexed_screenshots_ = 0;
    bool indexed_ = false;
};

// Passes every call on to the frontend that shows the machine, and has the
// capture record what the run made at each of them, so that nothing of a
// long run piles up in memory.
class CapturingFrontend : public Frontend {
public:
    // With `keep_last_screen`, the screen at the program's end is a snapshot
    // ("exit"), for frontends that do not save it themselves.
    CapturingFrontend(Frontend& shown, CaptureDirectory& capture, bool keep_last_screen = false)
        : shown_(shown), capture_(capture), keep_last_screen_(keep_last_screen) {}

    void key_wanted(Machine& machine) override;
    void key_polled(Machine& machine) override;
    void before_mode_set(Machine& machine) override;
    void after_mode_set(Machine& machine) override;
    void console_output(Machine& machine, std::uint8_t byte) override;
    void printer_output(Machine& machine, std::uint8_t byte) override;
    void time_passed(Machine& machine) override;
    void program_ended(Machine& machine) override;

private:
    Frontend& shown_;
    CaptureDirectory& capture_;
    bool keep_last_screen_;
    std::uint64_t next_record_ = 0;  // the cycle from which time passing brings the files up to date
};

// The printed paper as page-1.png ... (every sheet up to the last with ink),
// the same sheets as printout.pdf, and printer-log.txt when the log has
// lines; returns the names written, pages first. Throws on a write error.
std::vector<std::string> write_paper(const Paper& paper, const std::string& directory);

}  // namespace pc
