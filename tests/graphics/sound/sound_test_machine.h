// sound_test_machine.h - a fresh machine that records what the sound layer does.
//
//   class Tones : public SoundTestMachine {};
//   TEST_F(Tones, ...) { tone(440, 1); EXPECT_EQ(divisors(), (std::vector<std::uint32_t>{2711})); }
//
// Port 61h starts as ACh: speaker bits clear, the other bits a pattern that
// the sound layer must leave as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/sound/tones.h"
#include "graphics/sound/tones_internal.h"
#include "machine/cycle_costs.h"
#include "support/fresh_machine.h"

// One delay unit on the virtual 8088, in cycles.
inline constexpr std::uint64_t delay_unit_cycles =
    delay_unit_iterations * pc::cost::countdown_iteration + pc::cost::of(pc::Work::delay_unit_outer);

class SoundTestMachine : public FreshMachine {
protected:
    static constexpr std::uint8_t other_port61_bits = 0xAC;

    SoundTestMachine() {
        pc::outp(speaker_port, other_port61_bits);
        machine.log_ports = true;
    }

    // The divisors written to port 42h, low and high byte put together.
    std::vector<std::uint32_t> divisors() const {
        std::vector<std::uint32_t> written;
        bool low = true;
        for (const pc::PortAccess& access : machine.port_log) {
            if (!access.output || access.port != timer2_port) continue;
            if (low) {
                written.push_back(access.value);
            } else {
                written.back() |= static_cast<std::uint32_t>(access.value) << 8;
            }
            low = !low;
        }
        return written;
    }

    // Every output to `port`, in order.
    std::vector<pc::PortAccess> outputs_to(std::uint16_t port) const {
        std::vector<pc::PortAccess> found;
        for (const pc::PortAccess& access : machine.port_log) {
            if (access.output && access.port == port) found.push_back(access);
        }
        return found;
    }

    // How long each sound lasted, in delay units: from a write of port 61h
    // that switches the speaker on to the read that starts switching it off.
    std::vector<std::uint64_t> sounding_units() const {
        std::vector<std::uint64_t> units;
        std::uint64_t on_at = 0;
        bool on = false;
        for (const pc::PortAccess& access : machine.port_log) {
            if (access.port != speaker_port) continue;
            if (access.output && (access.value & speaker_bits) == speaker_bits && !on) {
                on = true;
                on_at = access.cycle;
            } else if (!access.output && on) {
                on = false;
                units.push_back((access.cycle - on_at + delay_unit_cycles / 2) / delay_unit_cycles);
            }
        }
        return units;
    }

    std::uint8_t speaker_state() const { return machine.speaker.port61(); }
};

// The divisors of a list of frequencies, as the timer is given them.
inline std::vector<std::uint32_t> divisors_of(const std::vector<std::uint32_t>& hz) {
    std::vector<std::uint32_t> result;
    for (std::uint32_t f : hz) result.push_back(timer_clock_hz / f);
    return result;
}
