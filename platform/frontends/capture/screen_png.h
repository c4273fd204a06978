// screen_png.h - a screen saved as a person sees it, and saved on worker threads.
//
//   write_screen_png("out/001-key.png", machine.video, page);   // now
//
//   ScreenEncoder encoder;                  // a few worker threads
//   encoder.encode("out/001-key.png", machine.video, page);     // the program runs on
//   encoder.finish();                       // every screen written, or throws
//
// The encoder copies the adapter (its buffer and registers) at once, so the
// picture is the screen at the moment of the call whatever the program does
// next. What a run leaves does not depend on the threads' timing: the files
// are the same, and a screen that could not be written is reported at the
// same point of the run, when the screen `depth` places later is queued (or
// at finish).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/monitor.h"
#include "devices/video_adapter.h"

namespace pc {

// The frame of display.h as a 16-colour PNG. Throws std::runtime_error naming
// the file when it cannot be written.
void write_screen_png(const std::string& path, const VideoAdapter& video, std::uint8_t active_page);
// The frame of monitor.h as an RGB PNG (rgb: the 16-colour PNG above).
void write_monitor_png(const std::string& path, const VideoAdapter& video, std::uint8_t active_page,
                       Monitor monitor);

class ScreenEncoder {
public:
    // Screens queued but possibly not yet written, at most.
    static constexpr std::size_t depth = 4;

    // `workers` threads (0 encodes each screen in encode() itself); by
    // default a few, as the host has cores.
    explicit ScreenEncoder(unsigned workers = default_workers());
    ~ScreenEncoder();  // waits for the screens still queued; failures are dropped
    ScreenEncoder(const ScreenEncoder&) = delete;
    ScreenEncoder& operator=(const ScreenEncoder&) = delete;

    // Queues the screen. Throws the failure of the screen queued `depth`
    // places before, if that one could not be written (after waiting for it).
    void encode(std::string path, const VideoAdapter& video, std::uint8_t active_page,
                Monitor monitor = Monitor::rgb);

    // Waits for every screen; throws the first failure not yet thrown.
    void finish();
    // The threads end once the screens queued are written, so that nothing
    // waits for them at the end; a screen queued later is written in encode().
    void wind_down();

    static unsigned default_workers();

private:
    struct Job {
        std::string path;
        VideoAdapter video;
        std::uint8_t page;
        Monitor monitor;
        bool done = false;
        std::string failure;  // empty: written
    };

    void work();
    void run(Job& job);
    // Waits until every job up to `count` from the front is done, then
    // removes them, throwing the first failure among them.
    void retire(std::unique_lock<std::mutex>& lock, std::size_t count);

    std::mutex mutex_;
    std::condition_variable wake_;   // a job was queued, or the encoder is closing
    std::condition_variable done_;   // a job finished
    std::deque<std::unique_ptr<Job>> jobs_;  // in queue order, oldest first
    std::size_t next_unstarted_ = 0;          // index into jobs_
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace pc
