// video_file.h - a whole run as a video with its sound (FFmpeg's libraries).
//
//   VideoFile video("run.mkv", Monitor::rgb);    // throws when it cannot be written
//   video.advance(machine);                       // now and then: the frames begun
//   video.add_sound(samples, count);              // as sound.wav gets them
//   video.finish(machine);                        // the last frame, and the file closed
//
// One frame for each frame of the display (beam.h: 79,648 cycles, 59.92 Hz
// of virtual time), the screen as it stands when the frame has been drawn,
// on the chosen monitor; the speaker's sound exactly as sound.wav holds it.
// The file's name says its form:
//   .mkv   lossless: FFV1 (every frame a key frame) and 16-bit PCM in
//          Matroska, the same bytes on every run. A frame like the one
//          before is that frame's packet again, so a still screen costs
//          nothing to encode.
//   .webm  to share: VP9 (real-time speed, constant quality 32) and Opus
//          (96 kbit/s) in WebM, as browsers play it. A still screen is one
//          frame that lasts (sent again each second, for seeking).
// The frames are drawn and encoded on a thread of the file's own while the
// program runs on; what the file holds does not depend on its timing. It is
// written as NAME.part and takes its name once finished whole: a run cut
// short leaves no video that looks complete.
// Without FFmpeg at build time available() is false and the constructor
// throws saying so.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/monitor.h"
#include "devices/video_adapter.h"

namespace pc {

class Machine;

class VideoFile {
public:
    enum class Form { lossless, sharing };

    static bool available();
    // The form a file name asks for, or nothing (and `error` says why).
    static std::optional<Form> form_of(const std::string& path, std::string& error);

    // Creates the file (a file there is replaced, its folder made if need
    // be). Throws std::runtime_error
    // with a one-line reason when it cannot.
    VideoFile(const std::string& path, Monitor monitor);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Adds every frame the display has finished by the machine's clock.
    // Errors are kept for finish().
    void advance(const Machine& machine);
    // Samples at audio_sample_rate, mono, following those given before.
    void add_sound(const std::int16_t* samples, std::size_t count);
    // Adds the frame being drawn, writes what is held and closes the file.
    // Throws the first error met.
    void finish(const Machine& machine);

    std::uint64_t frames() const;
    const std::string& path() const { return path_; }
    Form form() const { return form_; }

private:
    class Encoder;
    // What the run gives the encoder's thread, in the order it gave it.
    struct Job {
        enum class Kind { frame, same_frame, sound, end } kind;
        std::unique_ptr<VideoAdapter> screen;  // a frame's, when it changed
        bool last = false;
        std::vector<std::int16_t> samples;
    };
    static constexpr int max_screens_queued = 8;

    void encode();  // the encoder's thread
    void queue(Job job);
    void queue_frame(const VideoAdapter& video, bool last);

    std::string path_;
    bool named_ = false;  // the finished file renamed into place
    Form form_ = Form::lossless;
    std::unique_ptr<Encoder> encoder_;
    std::uint64_t frames_ = 0;               // frames queued
    std::vector<std::uint8_t> last_screen_;  // what the last frame queued showed
    std::mutex mutex_;
    std::condition_variable wake_;           // a job was queued, or the file abandoned
    std::condition_variable room_;           // a screen was taken from the queue
    std::deque<Job> jobs_;
    int screens_queued_ = 0;
    bool abandoned_ = false;                 // destroyed before finish: the thread stops
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

}  // namespace pc
