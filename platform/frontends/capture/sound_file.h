// sound_file.h - the speaker's whole run as a WAV file, written as the run goes.
//
//   SoundRecorder sound("out/sound.wav");
//   sound.record(machine);   // now and then while the program runs
//   sound.finish(machine);   // at the end: the rest, and the sizes in the header
//
// 16-bit mono PCM at audio_sample_rate. Only a few blocks of samples are held
// in memory, and the speaker's timeline is let go of behind them. The WAV
// format's 32-bit sizes hold format_limit samples (about 12 h 25 min); sound
// after that is left out, and the file stays a valid WAV of what it holds.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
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
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Writes the samples the timeline has settled by the machine's clock. A
    // write error stops the writing; failure() says it once met, finish throws it.
    // The samples reach the file a stretch at a time (a megabyte, or a tenth
    // of a second of the host's time), the header's sizes after them.
    void record(Machine& machine);

    // Writes the rest up to the machine's clock and completes the header.
    // Throws std::runtime_error naming the file on a write error, also one
    // met earlier.
    void finish(Machine& machine);

    // The format's limit was reached: later sound is not in the file.
    bool full() const { return written_ >= max_samples_; }
    std::uint64_t max_samples() const { return max_samples_; }
    std::uint64_t samples_written() const { return written_; }
    // The first write error ("cannot write PATH: reason"), or empty.
    const std::string& failure() const { return file_.failure(); }

    // Also told each block of samples as it goes into the file (a video's sound).
    void set_listener(std::function<void(const std::int16_t*, std::size_t)> listener) {
        listener_ = std::move(listener);
    }

private:
    void write(const std::vector<std::int16_t>& samples);
    void let_timeline_go(Machine& machine);
    void tell_size(std::uint64_t data_bytes);
    void flush();
    bool started();

    GrowingFile file_;
    std::uint64_t max_samples_;
    SpeakerSynth synth_;
    std::vector<std::int16_t> block_;
    std::vector<std::uint8_t> pending_;  // samples not yet in the file
    std::chrono::steady_clock::time_point last_flush_ = std::chrono::steady_clock::now();
    std::uint64_t written_ = 0;
    std::function<void(const std::int16_t*, std::size_t)> listener_;
};

}  // namespace pc
