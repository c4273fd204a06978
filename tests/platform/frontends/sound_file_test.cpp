// sound.wav written as the run goes: the very samples of the whole run, a
// timeline that stays short, and a clean stop at the file's limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/speaker_audio.h"
#include "frontends/capture/sound_file.h"
#include "machine/machine.h"
#include "tables/clock.h"

namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Ten seconds of a chirp, each step a new count: many timeline events.
// `step_done` runs after each step.
template <typename StepDone>
void chirp(pc::Machine& machine, StepDone step_done) {
    machine.port_out(0x43, 0xB6);
    machine.port_out(0x61, 0x33);
    for (int step = 0; step < 5000; ++step) {
        const auto divisor = static_cast<std::uint16_t>(200 + (step * 37) % 3000);
        machine.port_out(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
        machine.port_out(0x42, static_cast<std::uint8_t>(divisor >> 8));
        machine.clock.advance(static_cast<std::uint64_t>(pc::cpu_hz / 500));
        step_done();
    }
}

class SoundFile : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // One folder per test: ctest runs them side by side.
    fs::path dir = fs::temp_directory_path() /
                   (std::string("talvane-sound-file-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SoundFile, StreamedSamplesAreTheWholeRunsAndTheTimelineStaysShort) {
    // The whole run rendered at once, from a twin that keeps its timeline.
    pc::Machine twin{pc::MachineConfig{}};
    chirp(twin, [] {});
    const std::vector<std::int16_t> whole = pc::render_speaker(twin.speaker.events(), twin.clock.cycles());

    pc::Machine machine{pc::MachineConfig{}};
    pc::SoundRecorder sound((dir / "sound.wav").string());
    chirp(machine, [&] { sound.record(machine); });
    EXPECT_LT(machine.speaker.events().size(), 2 * 4096u + 2000u) << "the timeline is let go of behind the file";
    sound.finish(machine);

    const std::string bytes = file_bytes(dir / "sound.wav");
    ASSERT_EQ(bytes.size(), 44 + 2 * whole.size());
    EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(le32(bytes, 40), 2 * whole.size());
    EXPECT_EQ(std::memcmp(bytes.data() + 44, whole.data(), 2 * whole.size()), 0);
}

TEST_F(SoundFile, AtItsLimitTheFileStopsAndStaysValid) {
    pc::Machine machine{pc::MachineConfig{}};
    constexpr std::uint64_t limit = 48000;  // one second of the ten
    pc::SoundRecorder sound((dir / "sound.wav").string(), limit);
    chirp(machine, [&] { sound.record(machine); });
    EXPECT_LT(machine.speaker.events().size(), 2 * 4096u + 2000u) << "past the limit the timeline still goes";
    sound.finish(machine);
    EXPECT_TRUE(sound.full());
    const std::string bytes = file_bytes(dir / "sound.wav");
    ASSERT_EQ(bytes.size(), 44 + 2 * limit);
    EXPECT_EQ(le32(bytes, 4), 36 + 2 * limit);
    EXPECT_EQ(le32(bytes, 40), 2 * limit);
}

}  // namespace
