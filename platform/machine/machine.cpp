#include "machine/machine.h"

#include <cstdarg>
#include <cstdlib>

#include "machine/cycle_costs.h"
#include "tables/rom_font.h"

namespace pc {

namespace {

Machine* installed_machine = nullptr;

// Where the ROM keeps what programs read from it.
constexpr std::uint32_t rom_font_address = 0xFFA6E;        // F000:FA6E, codes 0-127
constexpr std::uint32_t upper_font_address = 0xFC000;      // F000:C000, codes 128-255
constexpr std::uint32_t model_byte_address = 0xFFFFE;      // F000:FFFE
constexpr std::uint32_t upper_font_vector = 0x1F * 4;      // interrupt 1Fh

}  // namespace

// 640 KB of RAM and the ROM; the video window is handled before this, and the
// rest of the address space has nothing fitted. (The size interrupt 12h
// reports is configuration of its own.)
bool Machine::populated(std::uint32_t address) const {
    return address < 0xA0000 || address >= rom_base;
}

Machine::Machine(const MachineConfig& config)
    : video(config.video), config_(config), memory_(memory_size, 0) {
    load_rom();
    video.clear(' ', 0x07);  // the text screen DOS leaves, empty
}

void Machine::load_rom() {
    for (std::uint32_t code = 0; code < 128; ++code) {
        for (std::uint32_t row = 0; row < 8; ++row) {
            memory_[rom_font_address + code * 8 + row] = rom_font_8x8[code][row];
            memory_[upper_font_address + code * 8 + row] = rom_font_8x8[128 + code][row];
        }
    }
    memory_[model_byte_address] = config_.model_byte;
    // Interrupt 1Fh points at the upper half of the graphics character set.
    memory_[upper_font_vector + 0] = static_cast<std::uint8_t>(upper_font_address & 0xFF);
    memory_[upper_font_vector + 1] = static_cast<std::uint8_t>((upper_font_address >> 8) & 0xFF);
    memory_[upper_font_vector + 2] = 0x00;
    memory_[upper_font_vector + 3] = 0xF0;
}

std::uint8_t Machine::read_memory(std::uint32_t address) {
    address &= memory_size - 1;
    if (address - VideoAdapter::window_base < VideoAdapter::window_size) {
        clock.advance(cost::video_memory_access);
        const std::uint8_t value = video.read(address - VideoAdapter::window_base);
        poll_frontend();
        return value;
    }
    if (!populated(address)) return 0xFF;
    return memory_[address];
}

void Machine::write_memory(std::uint32_t address, std::uint8_t value) {
    address &= memory_size - 1;
    if (address - VideoAdapter::window_base < VideoAdapter::window_size) {
        clock.advance(cost::video_memory_access);
        video.write(address - VideoAdapter::window_base, value);
        poll_frontend();
        return;
    }
    if (!populated(address) || address >= rom_base) return;  // ROM and empty sockets ignore writes
    memory_[address] = value;
}

std::uint8_t Machine::port_in(std::uint16_t port) {
    clock.advance(cost::port_access);
    std::uint8_t value = 0xFF;
    switch (port) {
        case 0x42:
        case 0x43:
        case 0x61: value = speaker.read(port, clock.cycles()); break;
        case 0x3D9: value = video.colour_select; break;
        default: break;
    }
    trace("in %03Xh = %02Xh", port, value);
    if (log_ports) port_log.push_back({clock.cycles(), port, value, false});
    poll_frontend();
    return value;
}

void Machine::port_out(std::uint16_t port, std::uint8_t value) {
    clock.advance(cost::port_access);
    trace("out %03Xh %02Xh", port, value);
    if (log_ports) port_log.push_back({clock.cycles(), port, value, true});
    switch (port) {
        case 0x42:
        case 0x43:
        case 0x61: speaker.write(port, value, clock.cycles()); break;
        case 0x3D8: video.mode_control = value; break;
        case 0x3D9: video.colour_select = value; break;
        case 0x3DA: video.port_3da_last = value; break;
        default: break;
    }
    poll_frontend();
}

void Machine::interrupt(std::uint8_t number, const Registers& in, Registers& out) {
    clock.advance(cost::interrupt_call);
    trace("int %02Xh ax=%04X bx=%04X cx=%04X dx=%04X", number, in.ax.x, in.bx.x, in.cx.x, in.dx.x);
    out = in;
    out.carry = 0;
    switch (number) {
        case 0x10: video_bios_service(*this, in, out); break;
        case 0x11: out.ax.x = config_.equipment; break;
        case 0x12: out.ax.x = config_.memory_kb; break;
        case 0x16: keyboard_service(*this, in, out); break;
        case 0x17: printer_service(*this, in, out); break;
        case 0x21: dos_service(*this, in, out); break;
        default: break;  // no handler: the interrupt returns at once
    }
    poll_frontend();
}

void Machine::spend(std::uint64_t cycles) {
    clock.advance(cycles);
    if (stop_request_.load(std::memory_order_relaxed) != 0) stop_now();
    tell_time_passed();
}

std::atomic<int> Machine::stop_request_{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler stores the stop request");

void Machine::stop_now() {
    const int status = stop_request_.exchange(0, std::memory_order_relaxed);
    stopped_with_ = status;
    trace("stopped (exit status %d)", status);
    throw ProgramStopped{status};
}

void Machine::set_poll_interval(std::uint64_t cycles) {
    poll_interval_ = cycles;
    next_poll_ = cycles ? clock.cycles() + cycles : UINT64_MAX;
}

void Machine::tell_time_passed() {
    next_poll_ = poll_interval_ ? clock.cycles() + poll_interval_ : UINT64_MAX;
    if (frontend_) frontend_->time_passed(*this);
}

void Machine::trace(const char* format, ...) {
    if (!trace_file_) return;
    std::fprintf(trace_file_, "%.9f ", clock.seconds());
    std::va_list args;
    va_start(args, format);
    std::vfprintf(trace_file_, format, args);
    va_end(args);
    std::fputc('\n', trace_file_);
}

Machine& current_machine() {
    if (!installed_machine) {
        std::fputs("no virtual PC installed: create a pc::Machine and a pc::MachineScope first\n",
                   stderr);
        std::abort();
    }
    return *installed_machine;
}

MachineScope::MachineScope(Machine& machine) : previous_(installed_machine) {
    installed_machine = &machine;
}

MachineScope::~MachineScope() { installed_machine = previous_; }

}  // namespace pc
