// Both demonstrations and the probe run headless: every steady note of
// sound.wav sounds at the pitch of the count the program last wrote,
// 1193182 / divisor Hz.
//
// The notes come from the run's port trace, replayed through the timer
// device; their pitch is measured in the WAV file the same run wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/timer_speaker.h"
#include "tables/clock.h"
#include "support/program_run.h"
#include "support/tone_analysis.h"

namespace {

namespace fs = std::filesystem;

// A stretch of the run with the speaker sounding one count.
struct Note {
    std::uint64_t from, to;  // cycles
    std::uint32_t divisor;
    std::uint32_t previous;  // the count sounding before it, which may finish its half-cycle first
};

// Replays every access of ports 42h, 43h and 61h of a trace.
pc::TimerSpeaker timeline_of(const fs::path& trace) {
    pc::TimerSpeaker timer;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        double seconds = 0.0;
        unsigned port = 0, value = 0;
        if (std::sscanf(line.c_str(), "%lf out %xh %xh", &seconds, &port, &value) != 3) continue;
        if (port != 0x42 && port != 0x43 && port != 0x61) continue;
        timer.write(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value),
                    static_cast<std::uint64_t>(std::llround(seconds * pc::cpu_hz)));
    }
    return timer;
}

std::vector<Note> notes_of(const std::vector<pc::TimerSpeaker::Event>& events) {
    std::vector<Note> notes;
    bool counting = true;  // a count is loaded since the last control word
    std::uint32_t sounded = 0;
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        const auto& event = events[i];
        if (event.change == pc::TimerSpeaker::Change::control_word) counting = false;
        if (event.change == pc::TimerSpeaker::Change::count) counting = true;
        if (!(counting && event.gate && event.speaker)) continue;
        notes.push_back({event.cycle, events[i + 1].cycle, event.divisor, sounded});
        sounded = event.divisor;
    }
    return notes;
}

std::vector<std::int16_t> wav_samples(const fs::path& path, std::uint32_t& rate) {
    const std::string bytes = file_bytes(path);
    std::vector<std::int16_t> samples;
    if (bytes.size() < 44) return samples;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    rate = byte(24) | byte(25) << 8 | byte(26) << 16 | byte(27) << 24;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(byte(i) | byte(i + 1) << 8));
    }
    return samples;
}

struct Run {
    const char* program;
    int notes;  // at least this many steady notes
};

class SteadyPitch : public testing::TestWithParam<Run> {};

TEST_P(SteadyPitch, EveryNoteOfTheRunSoundsAtItsDivisorsPitch) {
    const std::string program = GetParam().program;
    const fs::path out = scratch_dir("pitch-" + program);
    const fs::path trace = out.string() + ".trace";
    const ProgramResult result =
        run_program(program, "--headless --quiet --out " + quoted(out) + " --trace " + quoted(trace));
    ASSERT_EQ(result.status, 0) << result.output;

    std::uint32_t rate = 0;
    const std::vector<std::int16_t> samples = wav_samples(out / "sound.wav", rate);
    ASSERT_GT(rate, 0u);
    const double samples_per_cycle = rate / pc::cpu_hz;

    int checked = 0, wrong = 0;
    for (const Note& note : notes_of(timeline_of(trace).events())) {
        const double hz = pc::timer_hz / static_cast<double>(note.divisor);
        if (hz > 0.4 * rate) continue;  // above the audio band
        // Skip the previous count's last half-cycle and the onset's click;
        // end before the next change's band-limited step reaches back.
        double skip = 0.005;
        if (note.previous != 0) skip += 0.5 * note.previous / static_cast<double>(pc::timer_hz);
        const double first = static_cast<double>(note.from) * samples_per_cycle + skip * rate;
        const double last = static_cast<double>(note.to) * samples_per_cycle - 64;
        const double length = std::min(last - first, 8192.0);
        if (length < 0.03 * rate || length < 4.0 * rate / hz) continue;  // not a steady note
        std::size_t padded = 1;
        while (padded < 4 * static_cast<std::size_t>(length)) padded <<= 1;  // bins of a quarter, placed by a parabola
        const Spectrum spectrum = spectrum_of(samples, static_cast<std::size_t>(first), padded, rate,
                                              static_cast<std::size_t>(length));
        const double heard = spectrum.refined_peak_hz(15.0);
        ++checked;
        if (std::abs(heard - hz) > 0.005 * hz && ++wrong <= 10) {
            ADD_FAILURE() << "at " << static_cast<double>(note.from) / pc::cpu_hz << " s, divisor " << note.divisor
                          << " for " << static_cast<double>(note.to - note.from) / pc::cpu_hz * 1000 << " ms: "
                          << hz << " Hz expected, " << heard << " Hz heard";
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checked << " notes";
    EXPECT_GE(checked, GetParam().notes) << "the run's tunes are there";
    fs::remove_all(out);
    fs::remove(trace);
}

// The probe's second note follows a count left waiting when the gate fell
// and another written with the gate low.
INSTANTIATE_TEST_SUITE_P(Programs, SteadyPitch,
                         testing::Values(Run{"cgademo", 150}, Run{"tandemo", 150}, Run{"pc_probe", 2}),
                         [](const testing::TestParamInfo<Run>& info) { return std::string(info.param.program); });

}  // namespace
