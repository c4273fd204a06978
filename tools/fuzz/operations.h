// operations.h - turns bytes into calls of every library operation on a fresh
// virtual PC, and checks that the machine stays sound.
//
// An input is a machine header (adapter, printer, equipment word, memory
// size, model byte) and then a sequence of calls: one byte picks the
// operation, 16-bit little-endian words give its arguments, strings and the
// keys the program waits for. Arguments are arbitrary; the harness keeps the
// few calls whose work grows without bound inside a work budget (it narrows
// their spans and counts before the call, and ends the input once the
// machine has done a budget's worth of work), never by changing the library.
//
// After every call, and at the end, it checks the machine's invariants: the
// clock only moves forward, nothing wrote to RAM or ROM (everything the
// libraries draw goes to the video window), a CGA's 16 KB stays inside the
// adapter's store, the fill stacks stay inside their areas and are empty
// after a fill, the speaker's timeline is in time order, and results such as
// a pixel's colour are within their ranges.
//
//   const std::string broken = fuzz::run_operations(data, size);
//   if (!broken.empty()) { std::fputs(broken.c_str(), stderr); std::abort(); }
//
// Built once per graphics build with the utility library: the build's own
// operations live in surface_<build>.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// The words a call takes, read from the input in order.
class Arguments {
public:
    Arguments(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Throws InputEnded when the input has no more bytes.
    std::uint8_t byte();
    std::uint16_t word();
    std::int16_t i16() { return static_cast<std::int16_t>(word()); }
    // Up to 47 bytes, zero-terminated; valid until the next text() call.
    const char* text();

    std::size_t position() const { return position_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    char text_[48] = {};
};

// Thrown when a call needs more input than is left: the sequence ends there.
struct InputEnded {};

struct Operation {
    const char* name;
    // Extra work units charged before the call, for host work the virtual
    // clock does not see (a BIOS scroll copies the whole buffer in one call).
    std::uint32_t extra_work;
    void (*call)(Arguments& arguments);
};

// Every operation the harness calls: the graphics build's and the utility library's.
std::span<const Operation> operations();

// Runs the input (at most `max_calls` of its calls); "" when every invariant
// held, else what broke and where.
std::string run_operations(const std::uint8_t* data, std::size_t size, std::size_t max_calls = SIZE_MAX);

// Reports a broken invariant from inside a call (the run then ends).
void broken(const std::string& what);

// What differs per graphics build (surface_cga.cpp, surface_tandy.cpp).
namespace build {
extern const char* const name;                // "cga" or "tandy"
extern const bool tandy;                      // the build draws on the Tandy 1000's mode 9
extern const bool shared_fill_stack;          // flood_fill and stroke_fill share one area
extern const std::uint16_t highest_colour;    // 3 or 15: what read_pixel can return
std::span<const Operation> operations();      // set_palette, draw_stroke_char, ...
// The buffer offset of the byte that holds an on-screen pixel.
std::size_t pixel_byte(std::int16_t row, std::int16_t column);
}  // namespace build

}  // namespace fuzz
