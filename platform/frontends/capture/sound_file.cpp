#include "frontends/capture/sound_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "frontends/capture/output_file.h"
#include "tables/clock.h"
#include "machine/machine.h"

namespace pc {

namespace {

constexpr std::size_t header_bytes = 44;

// Samples held before they go to the file: at most this many bytes, or this long.
constexpr std::size_t flush_bytes = std::size_t{1} << 20;
constexpr std::chrono::milliseconds flush_interval{100};

// Another reader of the timeline (the window's live sound) may lag a little
// behind this one: what it may still need stays.
constexpr double timeline_kept_seconds = 1.0;

void put16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value));
    put16(out + 2, static_cast<std::uint16_t>(value >> 16));
}

void wav_header(std::uint8_t* out, std::uint32_t data_bytes) {
    std::memcpy(out, "RIFF", 4);
    put32(out + 4, 36 + data_bytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1);  // PCM
    put16(out + 22, 1);  // mono
    put32(out + 24, audio_sample_rate);
    put32(out + 28, audio_sample_rate * 2);
    put16(out + 32, 2);
    put16(out + 34, 16);
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, data_bytes);
}

}  // namespace

SoundRecorder::SoundRecorder(std::string path, std::uint64_t max_samples)
    : file_(std::move(path)), max_samples_(std::min(max_samples, format_limit)) {}

// The file is made with its header at the first samples (or at finish).
bool SoundRecorder::started() {
    if (file_.size() == 0 && !file_.failed()) {
        std::uint8_t header[header_bytes];
        wav_header(header, 0);
        file_.append(header, header_bytes);
    }
    return !file_.failed();
}

void SoundRecorder::record(Machine& machine) {
    if (!full() && started()) {
        block_.clear();
        synth_.render(machine.speaker.events(), machine.clock.cycles(), block_);
        write(block_);
    }
    let_timeline_go(machine);
}

void SoundRecorder::finish(Machine& machine) {
    if (started() && !full()) {
        block_.clear();
        synth_.finish(machine.speaker.events(), machine.clock.cycles(), block_);
        write(block_);
    }
    flush();
    let_timeline_go(machine);
    // After a failed write (a full disk) the file is cut back to the whole
    // samples that reached it and its header made to say so: neither needs
    // more room on the disk.
    if (file_.size() >= header_bytes) {
        const std::uint64_t whole = (file_.size() - header_bytes) / 2 * 2;
        if (file_.size() != header_bytes + whole) file_.truncate(header_bytes + whole);
        tell_size(whole);
    }
    file_.close();
}

// Samples go to the file a stretch at a time, the header's sizes right
// after them: few writes however often the run records, and a run killed
// outright still leaves a WAV file that says what it holds.
void SoundRecorder::flush() {
    if (pending_.empty() || file_.failed()) return;
    const bool appended = file_.append(pending_.data(), pending_.size());
    pending_.clear();
    last_flush_ = std::chrono::steady_clock::now();
    if (appended) tell_size(file_.size() - header_bytes);
}

void SoundRecorder::tell_size(std::uint64_t data_bytes) {
    std::uint8_t size[4];
    put32(size, static_cast<std::uint32_t>(36 + data_bytes));
    file_.write_at(4, size, 4);
    put32(size, static_cast<std::uint32_t>(data_bytes));
    file_.write_at(40, size, 4);
}

void SoundRecorder::write(const std::vector<std::int16_t>& samples) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(samples.size(), max_samples_ - written_));
    if (count == 0) return;
    if (listener_) listener_(samples.data(), count);
    // WAV samples are little-endian 16-bit words: on a little-endian host, the samples as they are.
    const std::size_t at = pending_.size();
    pending_.resize(at + count * 2);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pending_.data() + at, samples.data(), count * 2);
    } else {
        for (std::size_t i = 0; i < count; ++i) put16(pending_.data() + at + 2 * i, static_cast<std::uint16_t>(samples[i]));
    }
    written_ += count;
    if (pending_.size() >= flush_bytes || std::chrono::steady_clock::now() - last_flush_ >= flush_interval) flush();
}

// Past the limit nothing is rendered, and the timeline goes all the same.
void SoundRecorder::let_timeline_go(Machine& machine) {
    const std::vector<TimerSpeaker::Event>& events = machine.speaker.events();
    const auto kept = static_cast<std::uint64_t>(timeline_kept_seconds * cpu_hz);
    const std::uint64_t now = machine.clock.cycles();
    const std::uint64_t keep_from = now > kept ? now - kept : 0;
    const auto recent = std::lower_bound(events.begin(), events.end(), keep_from,
                                         [](const TimerSpeaker::Event& event, std::uint64_t cycle) { return event.cycle < cycle; });
    std::uint64_t before = recent == events.end() ? (events.empty() ? 0 : events.back().sequence + 1) : recent->sequence;
    if (!full() && !file_.failed()) before = std::min(before, synth_.events_taken());
    machine.speaker.forget_events_before(before);
}

}  // namespace pc
