// sound_file.h - the speaker's whole run as a WAV file, written as the run goes.
//
//   SoundRecorder sound("out/sound.wav");
//   sound.record(machine);   // now and then while the program runs
//   sound.finish(machine);   // at the end: the rest, and the sizes in the header
//
// 16-bit mono PCM at audio_sample_rate. The samples are made and written on
// a thread of the recorder's own, while the program runs on: record() hands
// it the timeline's new events now and then, and the machine lets go of them.
// Only a few blocks of samples are held in memory. The WAV
// format's 32-bit sizes hold format_limit samples (about 12 h 25 min); sound
// after that is left out, and the file stays a valid WAV of what it holds.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/speaker_audio.h"
#include "frontends/capture/output_file.h"

namespace pc {

class Machine;

class SoundRecorder {
public:
    static constexpr std::uint64_t format_limit = (0xFFFFFFFFull - 36) / 2;

    // Writes `path` (a file there is replaced) from the first samples on; a
    // file that cannot be opened is a write error. The header's sizes are
    // kept true as the samples are written.
    explicit SoundRecorder(std::string path, std::uint64_t max_samples = format_limit);
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Has the samples the timeline has settled by the machine's clock
    // written (a stretch of the PC's time at a time). A write error stops the
    // writing; failure() says it soon after it is met, finish throws it. The
    // samples reach the file a stretch at a time (a megabyte, or a tenth of a
    // second of the host's time), the header's sizes after them.
    void record(Machine& machine);

    // Writes the rest up to the machine's clock and completes the header.
    // Throws std::runtime_error naming the file on a write error, also one
    // met earlier.
    void finish(Machine& machine);

    // The format's limit was reached: later sound is not in the file.
    bool full() const { return written_.load() >= max_samples_; }
    std::uint64_t max_samples() const { return max_samples_; }
    std::uint64_t samples_written() const { return written_.load(); }
    // The first write error ("cannot write PATH: reason"), or empty.
    const std::string& failure() const { return failure_; }

    // Also told each block of samples as it goes into the file (a video's
    // sound). Set before the first record(): the samples are then made on
    // the caller's thread, the listener's own.
    void set_listener(std::function<void(const std::int16_t*, std::size_t)> listener) {
        listener_ = std::move(listener);
    }

private:
    void hand_over(Machine& machine, bool last);
    void work();
    void make(std::vector<TimerSpeaker::Event>& incoming, std::uint64_t until, bool last);
    void write(const std::vector<std::int16_t>& samples);
    void let_timeline_go(Machine& machine);
    void tell_size(std::uint64_t data_bytes);
    void flush();
    bool started();

    // The caller's side.
    std::uint64_t max_samples_;
    std::uint64_t handed_ = 0;        // the sequence number of the first event not yet handed over
    std::uint64_t handed_until_ = 0;  // the cycle the timeline was last handed over up to
    bool worker_tried_ = false;
    std::string failure_;
    std::function<void(const std::int16_t*, std::size_t)> listener_;

    // Between the two: the events handed over and not yet taken.
    std::mutex lock_;
    std::condition_variable wake_, room_;
    std::vector<TimerSpeaker::Event> queued_;
    std::uint64_t queued_until_ = 0;
    bool queued_last_ = false;
    bool has_work_ = false;
    bool stopping_ = false;
    bool worker_done_ = false;     // it stopped on an error
    std::string worker_failure_;
    std::exception_ptr worker_error_;
    std::atomic<bool> failed_{false};
    std::atomic<std::uint64_t> written_{0};
    std::thread worker_;

    // The maker's side (the worker, or the caller when there is none).
    GrowingFile file_;
    SpeakerSynth synth_;
    std::vector<TimerSpeaker::Event> events_;  // the timeline from the first event not yet taken in
    std::uint64_t made_until_ = 0;             // the cycle the samples are settled up to
    std::vector<std::int16_t> block_;
    std::vector<std::uint8_t> pending_;  // samples not yet in the file
    std::chrono::steady_clock::time_point last_flush_ = std::chrono::steady_clock::now();
};

}  // namespace pc
