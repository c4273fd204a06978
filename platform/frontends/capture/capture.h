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
//
// Every write is checked; a failure throws std::runtime_error naming the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/monitor.h"
#include "devices/paper.h"
#include "frontends/capture/printout_pdf.h"
#include "frontends/capture/screen_png.h"
#include "frontends/capture/screenshot_list.h"
#include "frontends/capture/sound_file.h"
#include "frontends/capture/video_file.h"
#include "machine/frontend.h"

namespace pc {

class Machine;
class Paper;
class PrinterModel;

struct SnapshotRecord {
    std::string stem;    // "001-key"
    std::string reason;  // "key", "mode" or "exit"
    double seconds;      // virtual time
    std::uint8_t mode;
    std::string monitor_picture;  // "001-key.composite.png", or empty for the RGB monitor
};

// The printed sheets written as they leave the printer: page-N.png and a page
// of printout.pdf each, so that a long printout never sits in memory whole.
class PrintedPages {
public:
    explicit PrintedPages(std::string directory);
    // Throws on a write error.
    void add(const FinishedSheet& sheet);
    // Writes the sheets still on `paper` up to the last with ink, completes
    // printout.pdf and writes printer-log.txt when the log has lines; returns
    // the names written, pages first. Throws on a write error.
    std::vector<std::string> finish(const Paper& paper);

private:
    std::string directory_;
    PrintoutPdf pdf_;
    std::vector<std::string> names_;
};

class CaptureDirectory {
public:
    // Creates the directory (and its parents) and checks it can be written;
    // throws std::runtime_error with a one-line reason otherwise.
    // Snapshots are also pictured on `monitor` when it is not rgb.
    explicit CaptureDirectory(std::string directory, Monitor monitor = Monitor::rgb);

    const std::string& directory() const { return directory_; }
    std::string path(const std::string& name) const { return directory_ + "/" + name; }

    // Records the whole run in `video` too, with the sound that goes into
    // sound.wav; index.html links it.
    void record_video(std::unique_ptr<VideoFile> video);

    // Writes snapshot N of the machine's screen (its PNG on a worker thread:
    // a PNG that cannot be written is reported by a later snapshot or finish).
    const SnapshotRecord& snapshot(Machine& machine, const std::string& reason);
    const std::vector<SnapshotRecord>& snapshots() const { return snapshots_; }

    // Writes what the run has made since the last call: the sound the
    // speaker's timeline has settled, the console's and the printer's new
    // bytes (which the machine then lets go of). Errors are kept for finish.
    void record(Machine& machine);

    // The rest of console.txt, lpt1.prn and sound.wav, the printed pages and
    // index.html. `ended` says how the run ended, as describe() of run.h puts
    // it ("to the end", "stopped by SIGINT at 1.234 s of virtual time", ...).
    void finish(Machine& machine, const std::string& program, const std::string& ended);

    // The printed pages and files finish() wrote ("page-1.png", "printout.pdf").
    const std::vector<std::string>& printed() const { return indexed_pages_; }

    // Screenshots a window saved in the directory; index.html lists them.
    ScreenshotList& screenshots() { return screenshots_; }
    // Writes index.html again if screenshots came after finish().
    void update_index();

private:
    // A file written in pieces as the run goes; the first error is kept.
    class StreamedFile {
    public:
        explicit StreamedFile(std::string path) : path_(std::move(path)) {}
        ~StreamedFile();
        void append(const std::uint8_t* bytes, std::size_t size);
        void finish();  // creates the file if nothing came; throws the first error

    private:
        std::string path_;
        std::FILE* file_ = nullptr;
        std::string failure_;
    };

    void write_index(const std::string& program, const std::string& ended,
                     const std::vector<std::string>& pages, const std::string& sound_note) const;
    void take_pages(PrinterModel& model);

    std::string directory_;
    Monitor monitor_;
    std::vector<SnapshotRecord> snapshots_;
    ScreenEncoder encoder_;  // the PNGs, written while the program runs on
    StreamedFile console_;
    StreamedFile printer_;
    SoundRecorder sound_;
    PrintedPages pages_;
    std::string pages_failure_;  // the first error writing a sheet
    std::unique_ptr<VideoFile> video_;
    std::string video_link_;     // the video as the index links it
    ScreenshotList screenshots_;
    // What finish() put in the index, for writing it again.
    std::string indexed_program_, indexed_ended_, indexed_sound_note_;
    std::vector<std::string> indexed_pages_;
    mutable std::size_t indexed_screenshots_ = 0;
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
    void time_passed(Machine& machine) override;
    void program_ended(Machine& machine) override;

private:
    Frontend& shown_;
    CaptureDirectory& capture_;
    bool keep_last_screen_;
};

// Writes `bytes` to `path` completely, or throws.
void write_file(const std::string& path, const std::uint8_t* bytes, std::size_t size);
void write_file(const std::string& path, const std::string& text);

// The printed paper as page-1.png ... (every sheet up to the last with ink),
// the same sheets as printout.pdf, and printer-log.txt when the log has
// lines; returns the names written, pages first. Throws on a write error.
std::vector<std::string> write_paper(const Paper& paper, const std::string& directory);

}  // namespace pc
