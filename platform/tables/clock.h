// clock.h - the virtual clock: cycles of a 4.772727 MHz 8088.
//
// Everything that takes time on the PC (busy loops, port accesses, BIOS calls,
// video memory accesses, the arithmetic the sound effects do) advances this
// count. Nothing runs in the background: time moves only when the program
// does something, so a headless run takes as long as the host needs.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr double cpu_hz = 14318180.0 / 3.0;  // 4.772727 MHz

class Clock {
public:
    Clock() = default;
    Clock(const Clock& other) : own_(other.cycles()) {}
    Clock& operator=(const Clock& other) {
        *count_ = other.cycles();
        return *this;
    }

    std::uint64_t cycles() const { return *count_; }
    double seconds() const { return static_cast<double>(cycles()) / cpu_hz; }
    void advance(std::uint64_t cycles) { *count_ += cycles; }

    // The count kept at `place` instead (pc.h's inline video path counts
    // there while the machine is installed), and back in the clock.
    void count_at(std::uint64_t* place) {
        *place = *count_;
        count_ = place;
    }
    void count_here() {
        own_ = *count_;
        count_ = &own_;
    }

private:
    std::uint64_t own_ = 0;
    std::uint64_t* count_ = &own_;
};

}  // namespace pc
