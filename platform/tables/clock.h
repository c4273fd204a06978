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
    std::uint64_t cycles() const { return cycles_; }
    double seconds() const { return static_cast<double>(cycles_) / cpu_hz; }
    void advance(std::uint64_t cycles) { cycles_ += cycles; }
    // The count itself, for the inline video path of pc.h.
    std::uint64_t* counter() { return &cycles_; }

private:
    std::uint64_t cycles_ = 0;
};

}  // namespace pc
