// window_sound.h - the speaker played live through SDL audio.
//
// The window frontend paces the virtual clock to the wall clock; LiveSound
// turns the speaker's timeline into samples as the clock moves on and queues
// them for the sound device's callback, keeping a small cushion queued ahead
// so that the gaps between the moments the program lets the frontend run
// never run the device dry.
//
//   std::string why;
//   auto sound = LiveSound::open(why);   // null: no sound device (why says so)
//   sound->start();
//   sound->play_until(machine.speaker.events(), machine.clock.cycles());  // as time passes
//   while (sound->queued() > sound->cushion_frames()) wait();            // the pace
//   sound->hold();                       // while the clock stands still (a key wait)
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/speaker_audio.h"
#include "devices/timer_speaker.h"

namespace pc {

class LiveSound {
public:
    // How much sound is kept queued ahead of the device: what it takes, in the
    // worst case, until the program lets the frontend run again, and at
    // least what the device takes at a time with time to spare.
    static constexpr double cushion_seconds = 0.030;
    static constexpr double spare_seconds = 0.020;

    // Opens the default sound device; null, with `why_not` set, when none works.
    static std::unique_ptr<LiveSound> open(std::string& why_not);
    ~LiveSound();
    LiveSound(const LiveSound&) = delete;
    LiveSound& operator=(const LiveSound&) = delete;

    // Queues the cushion of silence and starts the device.
    void start();

    // Queues the speaker's sound up to `cycle`, which the paced clock has just reached.
    void play_until(const std::vector<TimerSpeaker::Event>& events, std::uint64_t cycle);

    // The clock stands still: keeps the cushion topped up with silence.
    void hold();

    // The program has ended at `cycle`: queues the last of its sound, which
    // the synth holds back for its look-ahead, and a fade from the last
    // sample to silence, so that the sound ends without a click.
    void finish(const std::vector<TimerSpeaker::Event>& events, std::uint64_t cycle);

    // Waits (at most `limit` seconds) until what is queued has been played.
    void drain(double limit);

    // Fades the device out within a few milliseconds and silences it: the
    // run is over.
    void stop();

    // How fast the sound is played against the virtual clock: 1 as the PC
    // plays it, 2 twice as fast (an octave up; the pace follows), 0 not at
    // all (the clock runs free; silence keeps the device fed).
    void set_pace(int pace) { pace_ = pace; }

    // Samples waiting for the device, the cushion it should not fall below,
    // and how many the device has taken so far.
    std::size_t queued();
    std::size_t cushion_frames() const;
    std::uint64_t played();

    // Safe from any thread: the sound keeps its pace, silent, from the
    // device's next buffer on.
    void set_muted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Paused, the device plays silence and keeps its place in what is
    // queued, to go on from there; safe from any thread.
    void set_paused(bool paused) { paused_ = paused; }

    // Percent of the full level, 0-100; safe from any thread.
    void set_volume(int percent) { volume_ = percent; }
    int volume() const { return volume_; }

    // From the moment the speaker changes to the moment it is heard: the
    // cushion and the device's own buffer.
    double latency_seconds() const;
    // Times the device ran dry while sound was playing.
    unsigned underruns() const { return queue_.underruns; }

    // What the device's callback shares with the program's thread, under
    // the device's lock.
    struct Queue {
        std::vector<std::int16_t> samples;
        std::size_t next = 0;   // the next sample to play
        std::uint64_t played = 0;
        bool counting = false;  // a shortfall now is an underrun
        unsigned underruns = 0;
        const std::atomic<bool>* muted = nullptr;  // read without the lock
        const std::atomic<int>* volume = nullptr;  // read without the lock
        const std::atomic<bool>* paused = nullptr;  // read without the lock
        // Samples left of the fade out, counting down; -1 while none runs.
        int fading = -1;
    };
    static constexpr int fade_samples = 240;  // 5 ms

private:
    LiveSound();
    void queue(const std::int16_t* samples, std::size_t count);
    void queue_silence(std::size_t count);

    std::uint32_t device_ = 0;
    int device_buffer_frames_ = 0;
    Queue queue_;
    SpeakerSynth synth_;
    std::vector<std::int16_t> block_;
    std::atomic<bool> muted_{false};
    std::atomic<int> volume_{100};
    std::atomic<bool> paused_{false};
    int pace_ = 1;                    // the program's thread's
    std::uint64_t made_ = 0;          // samples the synth made, for taking every other one
};

}  // namespace pc
