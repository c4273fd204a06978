#include "frontends/window/window_sound.h"

#include "frontends/window/sdl_library.h"

#include <algorithm>
#include <cstring>

#include "frontends/window/quiet_stderr.h"

namespace pc {

namespace {

constexpr int requested_buffer_frames = 512;  // about 11 ms at 48 kHz

// The device's thread takes the next samples; what is missing plays as
// silence. Muting silences what is already queued too, so that it is heard
// within one device buffer; so does the volume. At the end of a run the
// level fades to silence instead of stopping at once.
void SDLCALL play_queued(void* user, Uint8* stream, int length) {
    LiveSound::Queue& queue = *static_cast<LiveSound::Queue*>(user);
    const std::size_t wanted = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    if (queue.paused->load(std::memory_order_relaxed) && queue.fading < 0) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    const std::size_t available = std::min(wanted, queue.samples.size() - queue.next);
    const std::size_t audible = queue.muted->load(std::memory_order_relaxed) ? 0 : available;
    std::int16_t* out = reinterpret_cast<std::int16_t*>(stream);
    std::memcpy(out, queue.samples.data() + queue.next, audible * sizeof(std::int16_t));
    std::fill(out + audible, out + wanted, std::int16_t{0});
    const int volume = queue.volume->load(std::memory_order_relaxed);
    if (volume < 100) {
        for (std::size_t i = 0; i < audible; ++i) out[i] = static_cast<std::int16_t>(out[i] * volume / 100);
    }
    if (queue.fading >= 0) {
        for (std::size_t i = 0; i < wanted; ++i) {
            out[i] = static_cast<std::int16_t>(out[i] * queue.fading / LiveSound::fade_samples);
            if (queue.fading > 0) --queue.fading;
        }
    }
    queue.next += available;
    queue.played += available;
    if (available < wanted && queue.counting) ++queue.underruns;
}

}  // namespace

std::unique_ptr<LiveSound> LiveSound::open(std::string& why_not) {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why_not = std::string("no sound driver (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<LiveSound> sound(new LiveSound());
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(audio_sample_rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = requested_buffer_frames;
    wanted.callback = play_queued;
    wanted.userdata = &sound->queue_;
    SDL_AudioSpec obtained{};
    // SDL converts rate and format where the device differs; only the
    // device's buffer size may change.
    sound->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (sound->device_ == 0) {
        why_not = std::string("no sound device (") + SDL_GetError() + ")";
        return nullptr;
    }
    sound->device_buffer_frames_ = obtained.samples;
    return sound;
}

LiveSound::LiveSound() {
    queue_.muted = &muted_;
    queue_.volume = &volume_;
    queue_.paused = &paused_;
}

LiveSound::~LiveSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::size_t LiveSound::cushion_frames() const {
    const double seconds = std::max(cushion_seconds, spare_seconds + static_cast<double>(device_buffer_frames_) /
                                                                         audio_sample_rate);
    return static_cast<std::size_t>(seconds * audio_sample_rate);
}

double LiveSound::latency_seconds() const {
    const auto frames = cushion_frames() + static_cast<std::size_t>(device_buffer_frames_ + SpeakerSynth::half_width);
    return static_cast<double>(frames) / audio_sample_rate;
}

std::uint64_t LiveSound::played() {
    SDL_LockAudioDevice(device_);
    const std::uint64_t played = queue_.played;
    SDL_UnlockAudioDevice(device_);
    return played;
}

void LiveSound::start() {
    queue_silence(cushion_frames());
    SDL_LockAudioDevice(device_);
    queue_.counting = true;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void LiveSound::play_until(const std::vector<TimerSpeaker::Event>& events, std::uint64_t cycle) {
    block_.clear();
    synth_.render(events, cycle, block_);
    if (pace_ == 0) {
        hold();
        return;
    }
    if (pace_ == 2) {
        // Every other sample: the same sound in half the time.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < block_.size(); ++i) {
            if ((made_ + i) % 2 == 0) block_[kept++] = block_[i];
        }
        made_ += block_.size();
        block_.resize(kept);
    } else {
        made_ += block_.size();
    }
    if (block_.empty()) return;
    // After the device ran dry, what follows gets its cushion back.
    if (queued() == 0) queue_silence(cushion_frames());
    queue(block_.data(), block_.size());
}

void LiveSound::finish(const std::vector<TimerSpeaker::Event>& events, std::uint64_t cycle) {
    block_.clear();
    synth_.finish(events, cycle, block_);
    if (pace_ != 1) block_.clear();  // the end of a sound not heard at its pace
    const std::int16_t last = block_.empty() ? 0 : block_.back();
    for (int i = fade_samples - 1; i >= 0; --i) block_.push_back(static_cast<std::int16_t>(last * i / fade_samples));
    queue(block_.data(), block_.size());
}

void LiveSound::hold() {
    const std::size_t waiting = queued();
    if (waiting < cushion_frames()) queue_silence(cushion_frames() - waiting);
}

void LiveSound::drain(double limit) {
    SDL_LockAudioDevice(device_);
    queue_.counting = false;
    SDL_UnlockAudioDevice(device_);
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(limit * 1000.0);
    while (queued() > 0 && SDL_GetTicks64() < deadline) SDL_Delay(2);
    // What the device took last is still in its buffer.
    SDL_Delay(static_cast<Uint32>(1000.0 * device_buffer_frames_ / audio_sample_rate) + 1);
}

void LiveSound::stop() {
    SDL_LockAudioDevice(device_);
    queue_.counting = false;
    queue_.fading = fade_samples;
    SDL_UnlockAudioDevice(device_);
    // The device's next buffer or two carry the fade.
    const Uint64 deadline = SDL_GetTicks64() + 30;
    while (SDL_GetTicks64() < deadline) {
        SDL_LockAudioDevice(device_);
        const bool faded = queue_.fading == 0;
        SDL_UnlockAudioDevice(device_);
        if (faded) break;
        SDL_Delay(1);
    }
    SDL_Delay(static_cast<Uint32>(1000.0 * device_buffer_frames_ / audio_sample_rate) + 1);
    SDL_PauseAudioDevice(device_, 1);
}

std::size_t LiveSound::queued() {
    SDL_LockAudioDevice(device_);
    const std::size_t waiting = queue_.samples.size() - queue_.next;
    SDL_UnlockAudioDevice(device_);
    return waiting;
}

void LiveSound::queue(const std::int16_t* samples, std::size_t count) {
    SDL_LockAudioDevice(device_);
    // Drop what has been played once it is most of the buffer.
    if (queue_.next > 0 && queue_.next >= queue_.samples.size() / 2) {
        queue_.samples.erase(queue_.samples.begin(), queue_.samples.begin() + static_cast<std::ptrdiff_t>(queue_.next));
        queue_.next = 0;
    }
    queue_.samples.insert(queue_.samples.end(), samples, samples + count);
    SDL_UnlockAudioDevice(device_);
}

void LiveSound::queue_silence(std::size_t count) {
    const std::vector<std::int16_t> silence(count, 0);
    queue(silence.data(), silence.size());
}

}  // namespace pc
