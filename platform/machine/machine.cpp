#include "machine/machine.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "machine/cycle_costs.h"
#include "tables/rom_font.h"

namespace pc {

namespace {

Machine* installed_machine = nullptr;

// Where the ROM keeps what programs read from it.
constexpr std::uint32_t rom_font_address = 0xFFA6E;        // F000:FA6E, codes 0-127
constexpr std::uint32_t upper_font_address = 0xFC000;      // F000:C000, codes 128-255
constexpr std::uint32_t tandy_upper_font_address = 0xFF66E;  // F000:F66E, just below codes 0-127
constexpr std::uint32_t reset_jump_address = 0xFFFF0;      // F000:FFF0, where the processor starts
constexpr std::uint32_t bios_date_address = 0xFFFF5;       // F000:FFF5, "mm/dd/yy"
constexpr std::uint32_t model_byte_address = 0xFFFFE;      // F000:FFFE
constexpr std::uint32_t last_rom_byte = 0xFFFFF;           // F000:FFFF
constexpr std::uint32_t bios_rom_start = 0xFE000;          // F000:E000, the 8 KB BIOS ROM
constexpr std::uint32_t tandy_id_address = 0xFC000;        // F000:C000
constexpr std::uint32_t upper_font_vector = 0x1F * 4;      // interrupt 1Fh

// The date of the PC BIOS that knows 640 KB and the model byte FFh; see load_rom.
constexpr char bios_date[] = "10/27/82";

// The BIOS's timer interrupt counts one tick per 65536 timer clocks, about 18.2
// times a second, and starts again at midnight (ticks_per_day, calendar.h).
constexpr std::uint64_t cycles_per_bios_tick = 65536ull * cycles_per_tick;

// The Tandy 1000's video memory is the top 32 KB of its 640 KB of RAM; B800h
// is a window onto it. Its BIOS reports the memory below as the memory size,
// so that DOS never hands the video memory to a program.
constexpr std::uint32_t tandy_video_ram = (installed_memory_kb - tandy_video_memory_kb) * 1024u;

}  // namespace

// 640 KB of RAM and the ROM; the video window is handled before this, and the
// rest of the address space has nothing fitted. (The size interrupt 12h
// reports is configuration of its own.)
bool Machine::populated(std::uint32_t address) const {
    return address < 0xA0000 || address >= rom_base;
}

namespace {

// The megabyte of the last machine, kept for the next: a fresh one costs
// the mapping of the pages it touches, and a process that makes machine after
// machine (the tests, the fuzzer) would pay that each time.
std::mutex spare_memory_lock;
MachineMemory spare_memory;

MachineMemory cleared_memory() {
    MachineMemory memory;
    {
        const std::lock_guard<std::mutex> lock(spare_memory_lock);
        memory.swap(spare_memory);
    }
    if (memory.size() != Machine::memory_size) return MachineMemory(Machine::memory_size);
    std::memset(memory.data(), 0, memory.size());
    return memory;
}

}  // namespace

Machine::Machine(const MachineConfig& config)
    : video(config.video), config_(config), memory_(cleared_memory()) {
    load_rom();
    power_on_bios_data();
    video.clear(' ', 0x07);  // the text screen DOS leaves, empty
}

Machine::~Machine() {
    if (installed_machine == this) {  // a scope outlived its machine
        installed_machine = nullptr;
        fast::uninstall();
    }
    const std::lock_guard<std::mutex> lock(spare_memory_lock);
    spare_memory.swap(memory_);
}

// The ROM: the graphics character set (codes 0-127 at F000:FA6Eh, where
// every PC BIOS has them; codes 128-255 in the table interrupt vector 1Fh
// points to, as once loaded: on the Tandy 1000 clear of its identity byte),
// the jump the processor starts with, the date and the model byte. The IBM PC's BIOS ROM (F000:E000h-FFFFh) sums to zero,
// as its power-on test checks, through the byte at F000:FFFFh; the Tandy 1000's
// is told apart by 21h at F000:C000h and has no such sum.
void Machine::load_rom() {
    const std::uint32_t upper = video.kind() == VideoKind::tandy ? tandy_upper_font_address : upper_font_address;
    for (std::uint32_t code = 0; code < 128; ++code) {
        for (std::uint32_t row = 0; row < 8; ++row) {
            memory_[rom_font_address + code * 8 + row] = rom_font_8x8[code][row];
            memory_[upper + code * 8 + row] = rom_font_8x8[128 + code][row];
        }
    }
    const std::uint8_t reset_jump[] = {0xEA, 0x5B, 0xE0, 0x00, 0xF0};  // JMP F000:E05B
    for (std::size_t i = 0; i < sizeof reset_jump; ++i) memory_[reset_jump_address + i] = reset_jump[i];
    for (std::size_t i = 0; i + 1 < sizeof bios_date; ++i) {
        memory_[bios_date_address + i] = static_cast<std::uint8_t>(bios_date[i]);
    }
    memory_[model_byte_address] = config_.model_byte;
    if (video.kind() == VideoKind::tandy) {
        memory_[tandy_id_address] = 0x21;
    } else {
        std::uint8_t sum = 0;
        for (std::uint32_t a = bios_rom_start; a < last_rom_byte; ++a) sum = static_cast<std::uint8_t>(sum + memory_[a]);
        memory_[last_rom_byte] = static_cast<std::uint8_t>(0x100 - sum);
    }
    // Interrupt 1Fh points at the upper half of the graphics character set.
    memory_[upper_font_vector + 0] = static_cast<std::uint8_t>(upper & 0xFF);
    memory_[upper_font_vector + 1] = static_cast<std::uint8_t>((upper >> 8) & 0xFF);
    memory_[upper_font_vector + 2] = 0x00;
    memory_[upper_font_vector + 3] = 0xF0;
}

// What the power-on test leaves in the BIOS data area, with DOS started and
// the 80 x 25 colour text screen it leaves.
void Machine::power_on_bios_data() {
    BiosData& bios = bios_data;
    const std::uint16_t equipment = config_.equipment;
    // The serial ports the equipment word counts; the one parallel adapter
    // the machine has (the printer answers there whatever the word says).
    const std::uint16_t serial_bases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
    const unsigned serial_count = (equipment >> 9) & 7;
    for (unsigned i = 0; i < serial_count && i < 4; ++i) {
        bios.set_word(static_cast<std::uint16_t>(bios_data::serial_ports + 2 * i), serial_bases[i]);
        bios.set_byte(static_cast<std::uint16_t>(bios_data::serial_timeouts + i), 1);
    }
    bios.set_word(bios_data::printer_ports, 0x378);
    bios.set_byte(bios_data::printer_timeouts, 0x14);
    bios.set_word(bios_data::equipment, equipment);
    const std::uint16_t below_video = video.kind() == VideoKind::tandy ? installed_memory_kb - tandy_video_memory_kb
                                                                       : installed_memory_kb;
    bios.set_word(bios_data::memory_size, config_.memory_kb.value_or(below_video));
    bios.set_word(bios_data::key_head, bios_data::key_buffer);
    bios.set_word(bios_data::key_tail, bios_data::key_buffer);
    bios.set_byte(bios_data::video_mode, 3);
    bios.set_word(bios_data::columns, 80);
    bios.set_word(bios_data::page_size, 0x1000);
    bios.set_word(bios_data::cursor_shape, 0x0607);
    bios.set_word(bios_data::crt_port, 0x3D4);
    bios.set_byte(bios_data::mode_select, 0x29);
    bios.set_byte(bios_data::colour_select, 0x30);
    video.mode_control = 0x29;
    // The clock and calendar, as DOS asked for them when it started.
    const std::uint32_t ticks = ticks_of_time(config_.start.time);
    bios.set_word(bios_data::tick_count, static_cast<std::uint16_t>(ticks & 0xFFFF));
    bios.set_word(bios_data::tick_count + 2, static_cast<std::uint16_t>(ticks >> 16));
    dos_day_ = days_since_1980(config_.start.date);
}

// Brings the tick count at 40:6C up to the clock, as the timer interrupt
// would have, before anything reads or writes it.
void Machine::count_ticks() {
    const std::uint64_t now = clock.cycles() / cycles_per_bios_tick;
    if (now == ticks_counted_) return;
    const std::uint64_t passed = now - ticks_counted_;
    ticks_counted_ = now;
    const std::uint32_t before = static_cast<std::uint32_t>(bios_data.word(bios_data::tick_count)) |
                                 static_cast<std::uint32_t>(bios_data.word(bios_data::tick_count + 2)) << 16;
    std::uint32_t after;
    if (before < ticks_per_day && before + passed >= ticks_per_day) {
        after = static_cast<std::uint32_t>((before + passed) % ticks_per_day);
        bios_data.set_byte(bios_data::midnight_passed, 1);
    } else {
        after = static_cast<std::uint32_t>(before + passed);  // a count poked past midnight runs on
    }
    bios_data.set_word(bios_data::tick_count, static_cast<std::uint16_t>(after & 0xFFFF));
    bios_data.set_word(bios_data::tick_count + 2, static_cast<std::uint16_t>(after >> 16));
}

namespace {
bool in_tick_count(std::uint32_t address) {
    return address - (bios_data::base + bios_data::tick_count) <= bios_data::midnight_passed - bios_data::tick_count;
}
}  // namespace

std::uint8_t Machine::read_memory(std::uint32_t address) {
    address &= memory_size - 1;
    if (address - VideoAdapter::window_base < VideoAdapter::window_size) {
        clock.advance(cost::video_memory_access);
        const std::uint8_t value = video.read(address - VideoAdapter::window_base);
        poll_frontend();
        return value;
    }
    if (address - tandy_video_ram < VideoAdapter::max_buffer && video.kind() == VideoKind::tandy) {
        clock.advance(cost::video_memory_access);
        const std::uint8_t value = video.read(address - tandy_video_ram);
        poll_frontend();
        return value;
    }
    if (!populated(address)) return 0xFF;
    if (in_tick_count(address)) count_ticks();
    return memory_[address];
}

void Machine::write_memory(std::uint32_t address, std::uint8_t value) {
    address &= memory_size - 1;
    if (address - VideoAdapter::window_base < VideoAdapter::window_size ||
        (address - tandy_video_ram < VideoAdapter::max_buffer && video.kind() == VideoKind::tandy)) {
        clock.advance(cost::video_memory_access);
        video.write(address - (address >= VideoAdapter::window_base ? VideoAdapter::window_base : tandy_video_ram),
                    value);
        poll_frontend();
        return;
    }
    if (!populated(address) || address >= rom_base) return;  // ROM and empty sockets ignore writes
    if (ram_writes_++ == 0) first_ram_write_ = address;
    if (in_tick_count(address)) count_ticks();
    memory_[address] = value;
}

std::uint8_t Machine::port_in(std::uint16_t port) {
    clock.advance(cost::port_access);
    std::uint8_t value = 0xFF;
    if (port == 0x42 || port == 0x43 || port == 0x61) {
        value = speaker.read(port, clock.cycles());
    } else if (port >= VideoAdapter::first_port && port <= VideoAdapter::last_port) {
        value = video.port_in(port, clock.cycles());
    }
    trace("in %03Xh = %02Xh", port, value);
    if (log_ports) log_port({clock.cycles(), port, value, false});
    poll_frontend();
    return value;
}

void Machine::port_out(std::uint16_t port, std::uint8_t value) {
    clock.advance(cost::port_access);
    trace("out %03Xh %02Xh", port, value);
    if (log_ports) log_port({clock.cycles(), port, value, true});
    if (port == 0x42 || port == 0x43 || port == 0x61) {
        speaker.write(port, value, clock.cycles());
    } else if (port >= VideoAdapter::first_port && port <= VideoAdapter::last_port) {
        video.port_out(port, value);
    }
    poll_frontend();
}

void Machine::log_port(const PortAccess& access) {
    if (port_log.size() >= port_log_limit) {
        port_log.erase(port_log.begin(), port_log.begin() + static_cast<std::ptrdiff_t>(port_log_limit / 2));
    }
    port_log.push_back(access);
}

void Machine::interrupt(std::uint8_t number, const Registers& in, Registers& out) {
    clock.advance(cost::interrupt_call + cost::service(number, in.ax.h()));
    trace("int %02Xh ax=%04X bx=%04X cx=%04X dx=%04X", number, in.ax.x, in.bx.x, in.cx.x, in.dx.x);
    out = in;
    out.carry = 0;
    out.zero = 0;
    switch (number) {
        case 0x10: video_bios_service(*this, in, out); break;
        case 0x11: out.ax.x = bios_data.word(bios_data::equipment); break;
        case 0x12: out.ax.x = bios_data.word(bios_data::memory_size); break;
        case 0x16: keyboard_service(*this, in, out); break;
        case 0x17: printer_service(*this, in, out); break;
        case 0x1A:
            count_ticks();
            time_of_day_service(*this, in, out);
            break;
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

void Machine::request_stop(int exit_status) {
    stop_request_.store(exit_status, std::memory_order_seq_cst);
    __atomic_store_n(&fast::video.slow_from, 0, __ATOMIC_SEQ_CST);  // the next video access looks
}

void Machine::refresh_fast_path() {
    if (installed_machine != this) return;
    __atomic_store_n(&fast::video.slow_from, next_poll_, __ATOMIC_SEQ_CST);
    // A stop asked for meanwhile keeps the inline path closed.
    if (stop_request_.load(std::memory_order_seq_cst) != 0) __atomic_store_n(&fast::video.slow_from, 0, __ATOMIC_SEQ_CST);
}

void Machine::stop_now() {
    const int status = stop_request_.exchange(0, std::memory_order_relaxed);
    stopped_with_ = status;
    refresh_fast_path();
    trace("stopped (exit status %d)", status);
    throw ProgramStopped{status};
}

void Machine::set_poll_interval(std::uint64_t cycles) {
    poll_interval_ = cycles;
    next_poll_ = cycles ? clock.cycles() + cycles : UINT64_MAX;
    refresh_fast_path();
}

void Machine::tell_time_passed() {
    next_poll_ = poll_interval_ ? clock.cycles() + poll_interval_ : UINT64_MAX;
    refresh_fast_path();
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

namespace {

// The clock of the machine installed counts in pc.h's block.
void install(Machine* machine) {
    if (installed_machine) installed_machine->clock.count_here();
    installed_machine = machine;
    if (!machine) {
        fast::uninstall();
        return;
    }
    fast::video.buffer = machine->video.buffer_for_fast_path();
    fast::video.mask = static_cast<std::uint32_t>(machine->video.buffer_size() - 1);
    machine->clock.count_at(&fast::video.cycles);
}

}  // namespace

MachineScope::MachineScope(Machine& machine) : previous_(installed_machine) {
    install(&machine);
    machine.refresh_fast_path();
}

MachineScope::~MachineScope() {
    install(previous_);
    if (previous_) previous_->refresh_fast_path();
}

}  // namespace pc
