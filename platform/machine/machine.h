// machine.h - the virtual PC: memory, ports, clock, BIOS state and devices.
//
// One Machine per process, made by the launcher before the program starts
// (tests make a fresh one per case). While a MachineScope holds it, the pc::
// interface functions of pc/pc.h act on it.
//
//   pc::Machine machine{pc::MachineConfig{}};
//   pc::MachineScope scope(machine);
//   pc::poke(0xB800, 0, 0xC0);
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "devices/printer.h"
#include "devices/timer_speaker.h"
#include "devices/video_adapter.h"
#include "machine/machine_memory.h"
#include "machine/bios_data.h"
#include "machine/frontend.h"
#include "machine/key_buffer.h"
#include "tables/beam.h"
#include "tables/calendar.h"
#include "tables/clock.h"
#include "pc/pc.h"

namespace pc {

// Equipment word of a plain colour PC: one printer (bits 14-15 = 1), one
// serial port (bits 9-11 = 1), two diskette drives (bits 6-7 = 1), an 80 x 25
// colour display (bits 4-5 = 2), four memory banks (bits 2-3 = 3) and
// diskettes installed (bit 0).
inline constexpr std::uint16_t default_equipment = 0x426D;

// Where the calendar starts unless told otherwise: a fixed moment, so that a
// run is the same every time (midnight, as the tick count starts at 0).
inline constexpr Moment default_start_moment{{1985, 1, 1}, {0, 0, 0, 0}};

// The RAM every machine here has, and what of it the Tandy 1000 shows at B800h.
inline constexpr std::uint16_t installed_memory_kb = 640;
inline constexpr std::uint16_t tandy_video_memory_kb = 32;

struct MachineConfig {
    VideoKind video = VideoKind::cga;
    std::uint16_t equipment = default_equipment;
    // The memory size the BIOS reports (int 12h, 40:13); unset, what the
    // machine's BIOS finds: 640 KB, on the Tandy 1000 less the 32 KB at its
    // top that are its video memory.
    std::optional<std::uint16_t> memory_kb;
    std::uint8_t model_byte = 0xFF;  // IBM PC
    Moment start = default_start_moment;  // the date DOS starts with; the tick count starts at its time
};

// One port access, as tests and tools read them back.
struct PortAccess {
    std::uint64_t cycle;
    std::uint16_t port;
    std::uint8_t value;
    bool output;
};

class Machine {
public:
    static constexpr std::uint32_t memory_size = 0x100000;  // 1 MB
    static constexpr std::uint32_t rom_base = 0xF0000;

    explicit Machine(const MachineConfig& config);
    ~Machine();
    Machine(const Machine&) = delete;  // the BIOS data views refer to this machine's memory
    Machine& operator=(const Machine&) = delete;

    const MachineConfig& config() const { return config_; }

    // Memory by 20-bit physical address (wrapping at 1 MB).
    std::uint8_t read_memory(std::uint32_t address);
    void write_memory(std::uint32_t address, std::uint8_t value);

    // The RAM and ROM as stored, all 1 MB, for checks that nothing wrote where
    // it should not (the video window's bytes live in `video`, not here).
    const std::uint8_t* stored_memory() const { return memory_.data(); }

    // Stores of the program (write_memory) that changed RAM, and the address of
    // the first: none is the rule, since all the libraries draw goes to the
    // video window. A check that costs nothing however large the memory.
    std::uint64_t ram_writes() const { return ram_writes_; }
    std::uint32_t first_ram_write() const { return first_ram_write_; }

    // Ports; every access is stamped with the clock and traced.
    std::uint8_t port_in(std::uint16_t port);
    void port_out(std::uint16_t port, std::uint8_t value);

    // Software interrupts: the BIOS and DOS services.
    void interrupt(std::uint8_t number, const Registers& in, Registers& out);

    // Brings the tick count at 40:6C up to the clock, as the timer interrupt
    // would have (the services call it before they read the count).
    void count_ticks();

    // Time passing in a busy loop or a service; the frontend may pace here.
    void spend(std::uint64_t cycles);

    // Also calls the frontend's time_passed whenever the clock has moved on by
    // `cycles` since the last call (checked at memory, port and interrupt
    // accesses), so that a frontend can draw and pace while the program works
    // between busy waits. 0, the default, calls it after busy waits only.
    void set_poll_interval(std::uint64_t cycles);

    // Writes one line to the trace, stamped with the virtual time.
    void trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void set_trace(std::FILE* file) { trace_file_ = file; }

    // Asks the running program to stop: at its next video memory or port
    // access, interrupt or busy wait the machine throws ProgramStopped with
    // `exit_status`, once. Safe to call from a signal handler or another thread.
    static void request_stop(int exit_status);

    // Throws that ProgramStopped now if a stop was asked for: for frontends
    // that hold the program in a wait of their own.
    void stop_if_requested() {
        if (stop_request_.load(std::memory_order_relaxed) != 0) stop_now();
    }

    // A stop asked for and not yet thrown: for a frontend that keeps showing
    // the machine after its program ended.
    static bool stop_pending() { return stop_request_.load(std::memory_order_relaxed) != 0; }

    // The exit status the last stop threw, 0 if none did: a run that was
    // stopped ends at once, without playing out its sound.
    int stopped_with() const { return stopped_with_; }

    void set_frontend(Frontend* frontend) { frontend_ = frontend; }
    Frontend* frontend() const { return frontend_; }

    Clock clock;
    // Where the display's beam is now; frontends find the frame edges here
    // (beam_at and frame_start of tables/beam.h for other moments).
    BeamPosition beam() const { return beam_at(clock.cycles()); }
    VideoAdapter video;
    BiosData bios_data{memory_};  // the BIOS's state, in RAM at 40:00
    TimerSpeaker speaker;
    KeyBuffer keyboard{bios_data};
    ParallelPort printer;
    std::vector<std::uint8_t> console;  // bytes written through the console (a capture takes them as the run goes)

    // When set, every port access is appended to port_log; past
    // port_log_limit the older half is let go of, so a long run stays bounded.
    static constexpr std::size_t port_log_limit = 1u << 20;
    bool log_ports = false;
    std::vector<PortAccess> port_log;

private:
    void load_rom();
    void power_on_bios_data();
    bool populated(std::uint32_t address) const;
    void poll_frontend() {
        if (stop_request_.load(std::memory_order_relaxed) != 0) stop_now();
        if (clock.cycles() >= next_poll_) tell_time_passed();
    }
    void tell_time_passed();
    [[noreturn]] void stop_now();
    // Points pc.h's inline video path at this machine, if it is the installed one.
    void refresh_fast_path();
    void log_port(const PortAccess& access);

    static std::atomic<int> stop_request_;  // 0, or the exit status a stop was asked with

    MachineConfig config_;
    MachineMemory memory_;
    std::uint64_t ram_writes_ = 0;
    std::uint32_t first_ram_write_ = 0;
    Frontend* frontend_ = nullptr;
    std::uint64_t poll_interval_ = 0;
    std::uint64_t next_poll_ = UINT64_MAX;
    std::FILE* trace_file_ = nullptr;
    std::uint8_t pending_scan_code_ = 0;  // DOS function 08h: second half of an extended key
    int stopped_with_ = 0;
    std::uint64_t ticks_counted_ = 0;     // timer ticks of the clock already added to 40:6C

    // DOS's date: days since 1980-01-01, moved on when the BIOS says midnight passed.
    std::uint32_t dos_day_ = 0;

    friend void dos_service(Machine&, const Registers&, Registers&);
    friend class MachineScope;
};

namespace fast {
void uninstall();  // pc.h's inline video path back to "no machine"
}

// The machine the pc:: interface acts on. Aborts with a message if none is installed.
Machine& current_machine();

class MachineScope {
public:
    explicit MachineScope(Machine& machine);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    Machine* previous_;
};

// The services: the video BIOS in bios_video.cpp, the others in bios_services.cpp.
void video_bios_service(Machine& machine, const Registers& in, Registers& out);
void dos_service(Machine& machine, const Registers& in, Registers& out);
void keyboard_service(Machine& machine, const Registers& in, Registers& out);
void printer_service(Machine& machine, const Registers& in, Registers& out);
void time_of_day_service(Machine& machine, const Registers& in, Registers& out);

// The BIOS's bell: 896 Hz on the speaker for about half a second.
void sound_bell(Machine& machine);

}  // namespace pc
