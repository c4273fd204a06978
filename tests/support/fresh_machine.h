// fresh_machine.h - a new virtual PC for each test case.
//
//   class PixelTest : public FreshMachine {};
//   TEST_F(PixelTest, ...) { plot(0, 0, 3); EXPECT_EQ(video_byte(0), 0xC0); }
//
// The machine is installed for the pc:: interface while the test runs; keys
// the program waits for come from `keys_to_press`, then Enter.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "machine/machine.h"

// A frontend that answers key waits from a list and records the port writes.
class TestFrontend : public pc::Frontend {
public:
    std::deque<std::uint16_t> keys_to_press;
    int key_waits = 0;
    int mode_sets = 0;

    void key_wanted(pc::Machine& machine) override {
        ++key_waits;
        std::uint16_t key = 0x1C0D;
        if (!keys_to_press.empty()) {
            key = keys_to_press.front();
            keys_to_press.pop_front();
        }
        machine.keyboard.push(key);
    }
    void before_mode_set(pc::Machine&) override { ++mode_sets; }
};

// The machine a test gets unless it asks for another: a colour PC, or a
// Tandy 1000 for the graphics tests of the Tandy build.
inline pc::MachineConfig default_test_config() {
    pc::MachineConfig config;
#ifdef TALVANE_TANDY_BUILD
    config.video = pc::VideoKind::tandy;
#endif
    return config;
}

// The graphics mode the library build draws in: 9 on the Tandy, else 4.
#ifdef TALVANE_TANDY_BUILD
inline constexpr std::int16_t library_graphics_mode = 9;
#else
inline constexpr std::int16_t library_graphics_mode = 4;
#endif

class FreshMachine : public ::testing::Test {
protected:
    explicit FreshMachine(pc::MachineConfig config = default_test_config()) : machine(config), scope(machine) {
        machine.set_frontend(&frontend);
    }

    std::uint8_t video_byte(std::uint32_t offset) const { return machine.video.read(offset); }

    // Bytes of the screen buffer that differ from `before`.
    std::vector<std::uint32_t> changed_bytes(const std::vector<std::uint8_t>& before) const {
        std::vector<std::uint32_t> changed;
        for (std::uint32_t i = 0; i < machine.video.buffer_size(); ++i) {
            if (machine.video.read(i) != before[i]) changed.push_back(i);
        }
        return changed;
    }
    std::vector<std::uint8_t> screen_copy() const {
        return {machine.video.buffer(), machine.video.buffer() + machine.video.buffer_size()};
    }

    pc::Machine machine;
    pc::MachineScope scope;
    TestFrontend frontend;
};

// Whole-program tests: where the built programs are (the build tells).
inline std::string program_path(const std::string& name) {
    const char* dir = std::getenv("TALVANE_BIN_DIR");
#ifdef TALVANE_BIN_DIR
    if (!dir) dir = TALVANE_BIN_DIR;
#endif
    return std::string(dir ? dir : "bin") + "/" + name;
}
