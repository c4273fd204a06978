// The live frontends' pacing: against a sound device that plays at its rate,
// one that stops, no sound at all, and a host that fell behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "devices/speaker_audio.h"
#include "frontends/live/pacing.h"
#include "machine/machine.h"

namespace {

// A host whose wall clock moves only when the pacer naps, and whose sound
// device plays `play_rate` samples a millisecond (0: stalled) while it does.
struct FakeHost : pc::PacingHost {
    double now = 1000.0;
    std::int64_t queued = -1;  // -1: no sound
    double play_rate = pc::audio_sample_rate / 1000.0;
    std::vector<double> naps;
    double held_ms = 0;  // the next nap is held up this much longer, nothing playing (a pause)

    double now_ms() override { return now; }
    void nap(pc::Machine&, double milliseconds) override {
        naps.push_back(milliseconds);
        now += milliseconds;
        if (held_ms > 0) {
            now += held_ms;
            held_ms = 0;
            return;
        }
        if (queued >= 0) queued = std::max<std::int64_t>(0, queued - static_cast<std::int64_t>(milliseconds * play_rate));
    }
    std::int64_t sound_queued() override { return queued; }
    double napped() const {
        double total = 0;
        for (double ms : naps) total += ms;
        return total;
    }
};

constexpr pc::PacingSettings settings{4800, 2.0, 10.0};  // a cushion of 100 ms

std::uint64_t cycles_of_ms(double ms) { return static_cast<std::uint64_t>(ms / 1000.0 * pc::cpu_hz); }

TEST(ClockPacer, WaitsForTheSoundToPlayDownToTheCushion) {
    pc::Machine machine{pc::MachineConfig{}};
    FakeHost host;
    pc::ClockPacer pacer(host, settings);
    pacer.restart(machine);
    host.queued = 4800 + 48 * 300;  // 300 ms beyond the cushion
    EXPECT_EQ(pacer.pace(machine), pc::ClockPacer::Paced::by_sound);
    EXPECT_LE(host.queued, 4800);
    EXPECT_NEAR(host.napped(), 300.0, 10.0);
    for (double ms : host.naps) {
        EXPECT_GE(ms, settings.shortest_nap_ms);
        EXPECT_LE(ms, settings.longest_nap_ms);
    }
    host.naps.clear();
    EXPECT_EQ(pacer.pace(machine), pc::ClockPacer::Paced::by_sound);  // nothing beyond the cushion: no wait
    EXPECT_TRUE(host.naps.empty());
}

TEST(ClockPacer, StalledSoundHandsOverToTheWallClockForGood) {
    pc::Machine machine{pc::MachineConfig{}};
    FakeHost host;
    pc::ClockPacer pacer(host, settings);
    pacer.restart(machine);
    host.queued = 48000;
    host.play_rate = 0;
    EXPECT_EQ(pacer.pace(machine), pc::ClockPacer::Paced::sound_stalled);
    EXPECT_GT(host.napped(), 500.0);
    EXPECT_LT(host.napped(), 520.0);
    // From now on the wall clock: 50 ms of virtual time take 50 ms, though
    // the device would have the program wait far longer.
    host.naps.clear();
    machine.clock.advance(cycles_of_ms(50));
    EXPECT_EQ(pacer.pace(machine), pc::ClockPacer::Paced::by_wall_clock);
    EXPECT_NEAR(host.napped(), 50.0, 2.0);
}

// A pause holds the program inside a nap while the device keeps its place:
// the sound did not stall, and pacing by it goes on.
TEST(ClockPacer, APauseInsideANapIsNoStalledSound) {
    pc::Machine machine{pc::MachineConfig{}};
    FakeHost host;
    pc::ClockPacer pacer(host, settings);
    pacer.restart(machine);
    host.queued = 4800 + 48 * 100;
    host.held_ms = 3000;
    EXPECT_EQ(pacer.pace(machine), pc::ClockPacer::Paced::by_sound);
    host.queued = 4800 + 48 * 50;
    EXPECT_EQ(pacer.pace(machine), pc::ClockPacer::Paced::by_sound);
}

// At twice the PC's pace the wall clock lets 200 ms of virtual time go by in 100 ms.
TEST(ClockPacer, AtARateOfTwoTheVirtualClockRunsTwiceAsFast) {
    pc::Machine machine{pc::MachineConfig{}};
    FakeHost host;
    pc::ClockPacer pacer(host, settings);
    pacer.set_rate(2.0);
    pacer.restart(machine);
    for (int step = 0; step < 40; ++step) {
        machine.clock.advance(cycles_of_ms(5));
        pacer.pace(machine);
    }
    EXPECT_NEAR(host.now - 1000.0, 100.0, 2.5);
}

TEST(ClockPacer, WithoutSoundTheWallClockKeepsUpWithTheVirtualClock) {
    pc::Machine machine{pc::MachineConfig{}};
    FakeHost host;
    pc::ClockPacer pacer(host, settings);
    pacer.restart(machine);
    for (int step = 0; step < 40; ++step) {  // 40 steps of 5 ms of virtual time
        machine.clock.advance(cycles_of_ms(5));
        EXPECT_EQ(pacer.pace(machine), pc::ClockPacer::Paced::by_wall_clock);
    }
    EXPECT_NEAR(host.now - 1000.0, 200.0, 2.5);
}

TEST(ClockPacer, FarBehindTheWallClockStartsAfreshInsteadOfRacing) {
    pc::Machine machine{pc::MachineConfig{}};
    FakeHost host;
    pc::ClockPacer pacer(host, settings);
    pacer.restart(machine);
    host.now += 1000.0;  // the host stalled for a second
    machine.clock.advance(cycles_of_ms(5));
    pacer.pace(machine);
    EXPECT_TRUE(host.naps.empty());
    // Paced from the moment it noticed: the next 100 ms take 100 ms.
    machine.clock.advance(cycles_of_ms(100));
    pacer.pace(machine);
    EXPECT_NEAR(host.napped(), 100.0, 2.0);
}

}  // namespace
