// How fast the speaker's sound renders, against the virtual time it covers.
//
//   build/benchmarks/sound_benchmark
//
// Each timeline is played once on a virtual PC (in no time: busy waits are one
// step of the clock), then rendered at 48 kHz. The counter "realtime" is audio
// seconds made per wall-clock second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "devices/speaker_audio.h"
#include "graphics/sound/effects.h"
#include "graphics/sound/tones.h"
#include "machine/machine.h"
#include "programs/cgademo/tunes.h"

namespace {

struct Timeline {
    std::vector<pc::TimerSpeaker::Event> events;
    std::uint64_t end_cycle = 0;
};

template <typename Play>
Timeline record(Play play) {
    pc::Machine machine{pc::MachineConfig{}};
    pc::MachineScope scope(machine);
    play();
    return {machine.speaker.events(), machine.clock.cycles()};
}

void report(benchmark::State& state, const Timeline& timeline) {
    const double seconds = static_cast<double>(timeline.end_cycle) / pc::cpu_hz;
    state.counters["audio_s"] = seconds;
    state.counters["realtime"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The theme tune: 78 notes, about 37 s of square waves of 220 to 520 Hz.
void ThemeTune(benchmark::State& state) {
    const Timeline timeline = record([] { play_tune(theme_tune); });
    for (auto _ : state) benchmark::DoNotOptimize(pc::render_speaker(timeline.events, timeline.end_cycle));
    report(state, timeline);
}
BENCHMARK(ThemeTune)->Unit(benchmark::kMillisecond);

// The demonstration's effects: the chirps run up to divisor 1, the siren and
// the sweeps rewrite the divisor every 60 us to 1 ms.
void Effects(benchmark::State& state) {
    const Timeline timeline = record([] {
        chirp(200, 300);
        chirp(100, 200);
        siren();
        sweep(100, 1000, 300);
        sweep(3000, 200, 100);
        noise_bursts();
    });
    for (auto _ : state) benchmark::DoNotOptimize(pc::render_speaker(timeline.events, timeline.end_cycle));
    report(state, timeline);
}
BENCHMARK(Effects)->Unit(benchmark::kMillisecond);

// A high note held: 13258 Hz, its edges every 1.9 samples.
void HighNote(benchmark::State& state) {
    const Timeline timeline = record([] { tone(13184, 10000); });
    for (auto _ : state) benchmark::DoNotOptimize(pc::render_speaker(timeline.events, timeline.end_cycle));
    report(state, timeline);
}
BENCHMARK(HighNote)->Unit(benchmark::kMillisecond);

// The same effects pulled live, a block every millisecond of virtual time.
void EffectsInLiveBlocks(benchmark::State& state) {
    const Timeline timeline = record([] {
        chirp(200, 300);
        siren();
        sweep(3000, 200, 100);
    });
    const auto block = static_cast<std::uint64_t>(pc::cpu_hz / 1000);
    std::vector<std::int16_t> samples;
    for (auto _ : state) {
        pc::SpeakerSynth synth;
        samples.clear();
        for (std::uint64_t now = block; now < timeline.end_cycle; now += block) synth.render(timeline.events, now, samples);
        synth.finish(timeline.events, timeline.end_cycle, samples);
        benchmark::DoNotOptimize(samples.data());
    }
    report(state, timeline);
}
BENCHMARK(EffectsInLiveBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
