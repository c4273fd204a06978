#include "frontends/capture/sound_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <system_error>

#include "frontends/capture/output_file.h"
#include "tables/clock.h"
#include "machine/machine.h"

namespace pc {

namespace {

constexpr std::size_t header_bytes = 44;

// Samples held before they go to the file: at most this many bytes, or this long.
constexpr std::size_t flush_bytes = std::size_t{1} << 20;
constexpr std::chrono::milliseconds flush_interval{100};

// The timeline goes to the maker every so much of the PC's time (a sixth of a
// second: a few hundred hand-overs in a long run), and at most this many
// events wait for it.
constexpr auto hand_over_cycles = static_cast<std::uint64_t>(cpu_hz / 6);
constexpr std::size_t queued_limit = std::size_t{1} << 18;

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
    : max_samples_(std::min(max_samples, format_limit)), file_(std::move(path)) {}

// A recorder left unfinished (the run ended by an error) stops its thread.
SoundRecorder::~SoundRecorder() {
    if (!worker_.joinable()) return;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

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
    // The file is there from the first record on, while the disk may still
    // have room for its header; the maker is not at work yet.
    if (!worker_tried_ && !full()) started();
    if (machine.clock.cycles() - handed_until_ >= hand_over_cycles) hand_over(machine, false);
    if (failure_.empty() && failed_.load()) {
        const std::lock_guard<std::mutex> guard(lock_);
        failure_ = worker_failure_;
    }
    let_timeline_go(machine);
}

void SoundRecorder::finish(Machine& machine) {
    hand_over(machine, true);
    if (worker_.joinable()) worker_.join();
    if (worker_error_) std::rethrow_exception(worker_error_);
    failure_ = file_.failure();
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

// The timeline's events since the last hand-over go to the maker; the
// machine may let go of them then.
void SoundRecorder::hand_over(Machine& machine, bool last) {
    const std::vector<TimerSpeaker::Event>& events = machine.speaker.events();
    const std::uint64_t base = events.empty() ? handed_ : events.front().sequence;
    const std::size_t from = static_cast<std::size_t>(std::min<std::uint64_t>(handed_ > base ? handed_ - base : 0, events.size()));
    handed_ = std::max(handed_, base + events.size());
    handed_until_ = machine.clock.cycles();
    if (!listener_ && !worker_tried_ && !last) {
        worker_tried_ = true;
        try {
            worker_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the samples are made here.
        }
    }
    if (!worker_.joinable()) {
        std::vector<TimerSpeaker::Event> incoming(events.begin() + static_cast<std::ptrdiff_t>(from), events.end());
        make(incoming, handed_until_, last);
        return;
    }
    {
        std::unique_lock<std::mutex> guard(lock_);
        // A maker that falls behind holds the program back rather than let
        // the events pile up.
        room_.wait(guard, [&] { return queued_.size() < queued_limit || !has_work_ || worker_done_; });
        if (worker_done_) return;  // it stopped on an error, which finish() throws
        queued_.insert(queued_.end(), events.begin() + static_cast<std::ptrdiff_t>(from), events.end());
        queued_until_ = handed_until_;
        queued_last_ = last;
        has_work_ = true;
    }
    wake_.notify_one();
}

void SoundRecorder::work() {
    std::vector<TimerSpeaker::Event> incoming;
    for (;;) {
        std::uint64_t until = 0;
        bool last = false;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [&] { return has_work_ || stopping_; });
            if (!has_work_) return;
            incoming.clear();
            incoming.swap(queued_);
            until = queued_until_;
            last = queued_last_;
            has_work_ = false;
        }
        room_.notify_one();
        try {
            make(incoming, until, last);
        } catch (...) {
            {
                const std::lock_guard<std::mutex> guard(lock_);
                worker_error_ = std::current_exception();
                worker_done_ = true;
            }
            room_.notify_one();
            return;
        }
        if (file_.failed() && !failed_.load()) {
            const std::lock_guard<std::mutex> guard(lock_);
            worker_failure_ = file_.failure();
            failed_.store(true);
        }
        if (last) return;
    }
}

// The maker: the samples settled by cycle `until` (all of them before it
// at the last), into the file.
void SoundRecorder::make(std::vector<TimerSpeaker::Event>& incoming, std::uint64_t until, bool last) {
    events_.insert(events_.end(), incoming.begin(), incoming.end());
    // A stretch of the PC's time at a time, so that the samples in hand stay few.
    for (std::uint64_t known = made_until_; !full() && started() && known < until;) {
        known = std::min(until, known + hand_over_cycles);
        block_.clear();
        synth_.render(events_, known, block_);
        write(block_);
    }
    made_until_ = std::max(made_until_, until);
    if (last && !full() && started()) {
        block_.clear();
        synth_.finish(events_, until, block_);
        write(block_);
    }
    if (last) flush();
    // What the synth has taken in is not needed again.
    const std::uint64_t taken = full() ? std::numeric_limits<std::uint64_t>::max() : synth_.events_taken();
    const auto kept = std::find_if(events_.begin(), events_.end(),
                                   [&](const TimerSpeaker::Event& event) { return event.sequence >= taken; });
    events_.erase(events_.begin(), kept);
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
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(samples.size(), max_samples_ - written_.load()));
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
    written_.fetch_add(count);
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
    if (!full() && failure_.empty()) before = std::min(before, handed_);
    machine.speaker.forget_events_before(before);
}

}  // namespace pc
