#include "frontends/capture/sound_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "frontends/capture/output_file.h"
#include "tables/clock.h"
#include "machine/machine.h"

namespace pc {

namespace {

constexpr std::size_t header_bytes = 44;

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
    : path_(std::move(path)), max_samples_(std::min(max_samples, format_limit)) {
    file_ = open_output_file(path_);
    if (!file_) {
        failure_ = std::strerror(errno);
        return;
    }
    // Samples come a block at a time: written to the file a megabyte at a time.
    std::setvbuf(file_, nullptr, _IOFBF, std::size_t{1} << 20);
    std::uint8_t header[header_bytes];
    wav_header(header, 0);
    if (std::fwrite(header, 1, header_bytes, file_) != header_bytes) failure_ = std::strerror(errno);
}

SoundRecorder::~SoundRecorder() {
    if (file_) std::fclose(file_);
}

void SoundRecorder::record(Machine& machine) {
    if (!full() && failure_.empty()) {
        block_.clear();
        synth_.render(machine.speaker.events(), machine.clock.cycles(), block_);
        write(block_);
    }
    let_timeline_go(machine);
}

void SoundRecorder::finish(Machine& machine) {
    if (!full() && failure_.empty()) {
        block_.clear();
        synth_.finish(machine.speaker.events(), machine.clock.cycles(), block_);
        write(block_);
    }
    let_timeline_go(machine);
    if (failure_.empty()) {
        std::uint8_t header[header_bytes];
        wav_header(header, static_cast<std::uint32_t>(written_ * 2));
        if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0 ||
            std::fwrite(header, 1, header_bytes, file_) != header_bytes || std::fflush(file_) != 0) {
            failure_ = std::strerror(errno);
        }
    }
    const int saved_errno = errno;
    const bool closed = file_ == nullptr || std::fclose(file_) == 0;
    file_ = nullptr;
    if (failure_.empty() && !closed) failure_ = std::strerror(errno ? errno : saved_errno);
    if (!failure_.empty()) throw std::runtime_error("cannot write " + path_ + ": " + failure_);
}

void SoundRecorder::write(const std::vector<std::int16_t>& samples) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(samples.size(), max_samples_ - written_));
    if (count == 0) return;
    if (listener_) listener_(samples.data(), count);
    // WAV samples are little-endian 16-bit words: on a little-endian host, the samples as they are.
    const void* data = samples.data();
    if constexpr (std::endian::native != std::endian::little) {
        bytes_.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) put16(bytes_.data() + 2 * i, static_cast<std::uint16_t>(samples[i]));
        data = bytes_.data();
    }
    if (std::fwrite(data, 1, count * 2, file_) != count * 2) {
        failure_ = std::strerror(errno);
        return;
    }
    written_ += count;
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
    if (!full() && failure_.empty()) before = std::min(before, synth_.events_taken());
    machine.speaker.forget_events_before(before);
}

}  // namespace pc
