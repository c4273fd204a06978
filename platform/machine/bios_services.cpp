// The keyboard BIOS (interrupt 16h), the printer BIOS (17h), the time of day (1Ah) and DOS (21h).
#include "machine/machine.h"

namespace pc {

namespace {

constexpr std::uint16_t printer_adapter_port = 0x378;

// Waits, as the BIOS does, until the buffer holds a key: the frontend is
// asked for one (it may end the run instead).
void wait_for_key(Machine& machine) {
    while (machine.keyboard.empty()) {
        Frontend* frontend = machine.frontend();
        if (!frontend) throw ProgramStopped{1};
        frontend->key_wanted(machine);
    }
}

// A look at the buffer: with none waiting the frontend may press a key now.
bool key_waiting(Machine& machine) {
    if (machine.keyboard.empty()) {
        if (Frontend* frontend = machine.frontend()) frontend->key_polled(machine);
    }
    return !machine.keyboard.empty();
}

}  // namespace

void keyboard_service(Machine& machine, const Registers& in, Registers& out) {
    switch (in.ax.h()) {
        case 0x00:
            wait_for_key(machine);
            out.ax.x = machine.keyboard.pop();
            break;
        case 0x01:
            // A key waiting is shown in AX and by a clear zero flag; with
            // none, the zero flag is set and AX is left as it was.
            if (key_waiting(machine)) {
                out.ax.x = machine.keyboard.front();
            } else {
                out.zero = 1;
            }
            break;
        case 0x02: out.ax.set_l(machine.bios_data.byte(bios_data::keyboard_flags)); break;
        default: break;
    }
}

void printer_service(Machine& machine, const Registers& in, Registers& out) {
    // The printer number picks an adapter's port from the list at 40:08; the
    // one adapter fitted answers at 378h.
    const bool fitted = in.dx.x < 4 && machine.bios_data.word(static_cast<std::uint16_t>(
                                           bios_data::printer_ports + 2 * in.dx.x)) == printer_adapter_port;
    if (!fitted) {
        out.ax.set_h(ParallelPort::status_offline);
        return;
    }
    switch (in.ax.h()) {
        case 0x00:
            out.ax.set_h(machine.printer.print(in.ax.l()));
            if (Frontend* frontend = machine.frontend()) frontend->printer_output(machine, in.ax.l());
            break;
        default: out.ax.set_h(machine.printer.print_status()); break;
    }
}

// Interrupt 1Ah: the tick count at 40:6C (the machine brings it up to the
// clock first).
void time_of_day_service(Machine& machine, const Registers& in, Registers& out) {
    BiosData& bios = machine.bios_data;
    switch (in.ax.h()) {
        case 0x00:
            out.dx.x = bios.word(bios_data::tick_count);
            out.cx.x = bios.word(bios_data::tick_count + 2);
            out.ax.set_l(bios.byte(bios_data::midnight_passed));
            bios.set_byte(bios_data::midnight_passed, 0);
            break;
        case 0x01:
            bios.set_word(bios_data::tick_count, in.dx.x);
            bios.set_word(bios_data::tick_count + 2, in.cx.x);
            bios.set_byte(bios_data::midnight_passed, 0);
            break;
        default: break;
    }
}

namespace {

// Standard output: into the console record and on the screen through the
// BIOS teletype, in the screen's brightest colour in the graphics modes.
void console_write(Machine& machine, std::uint8_t byte) {
    machine.console.push_back(byte);
    if (Frontend* frontend = machine.frontend()) frontend->console_output(machine, byte);
    Registers teletype, ignored;
    teletype.ax.set_h(0x0E);
    teletype.ax.set_l(byte);
    teletype.bx.set_l(machine.video.kind() == VideoKind::tandy && machine.video.mode == 9 ? 0x0F : 0x03);
    video_bios_service(machine, teletype, ignored);
}

// Which DOS the virtual PC has: each machine's own in the libraries' day (they
// need DOS 2 or later). The IBM PC ran IBM's PC DOS, 2.10 then (OEM number
// 00h); the Tandy 1000 came with Microsoft's MS-DOS 2.11 (OEM number FFh).
struct DosVersion {
    std::uint8_t major, minor, oem;
};
DosVersion dos_version(const Machine& machine) {
    if (machine.video.kind() == VideoKind::tandy) return {2, 11, 0xFF};
    return {2, 10, 0x00};
}

}  // namespace

void dos_service(Machine& machine, const Registers& in, Registers& out) {
    // A character of the keyboard as DOS input gives it: an extended key
    // comes as 0 and then its scan code at the next call.
    auto take_character = [&machine]() -> std::uint8_t {
        if (const std::uint8_t scan = machine.pending_scan_code_) {
            machine.pending_scan_code_ = 0;
            return scan;
        }
        wait_for_key(machine);
        const std::uint16_t key = machine.keyboard.pop();
        const auto character = static_cast<std::uint8_t>(key & 0xFF);
        if (character == 0) machine.pending_scan_code_ = static_cast<std::uint8_t>(key >> 8);
        return character;
    };
    auto input_ready = [&machine] { return machine.pending_scan_code_ != 0 || key_waiting(machine); };
    // DOS reads the BIOS tick count as its clock; when the BIOS says midnight
    // passed (and clears its flag, as reading it through int 1Ah does) DOS's
    // date moves on a day.
    auto dos_time = [&machine] {
        machine.count_ticks();
        BiosData& bios = machine.bios_data;
        if (bios.byte(bios_data::midnight_passed) != 0) {
            bios.set_byte(bios_data::midnight_passed, 0);
            ++machine.dos_day_;
        }
        return time_of_ticks(static_cast<std::uint32_t>(bios.word(bios_data::tick_count)) |
                             static_cast<std::uint32_t>(bios.word(bios_data::tick_count + 2)) << 16);
    };
    std::uint8_t function = in.ax.h();
    if (function == 0x0C) {  // flush the keyboard, then one of the input functions
        while (!machine.keyboard.empty()) machine.keyboard.pop();
        machine.pending_scan_code_ = 0;
        function = in.ax.l();
        if (function != 0x01 && function != 0x06 && function != 0x07 && function != 0x08) {
            out.ax.set_l(0);
            return;
        }
    }
    switch (function) {
        case 0x01: {  // read with echo
            const std::uint8_t character = take_character();
            if (character != 0 || machine.pending_scan_code_ == 0) console_write(machine, character);
            out.ax.set_l(character);
            break;
        }
        case 0x02:
            console_write(machine, in.dx.l());
            out.ax.set_l(in.dx.l());
            break;
        case 0x06:  // direct console I/O: DL=FFh reads without waiting, else writes DL
            if (in.dx.l() != 0xFF) {
                console_write(machine, in.dx.l());
                out.ax.set_l(in.dx.l());
            } else if (input_ready()) {
                out.ax.set_l(take_character());
            } else {
                out.ax.set_l(0);
                out.zero = 1;
            }
            break;
        case 0x07:  // read without echo (08h also looks for Ctrl-Break, which no one presses here)
        case 0x08: out.ax.set_l(take_character()); break;
        case 0x09: {  // the string at DS:DX up to its '$', within its segment
            std::uint16_t offset = in.dx.x;
            const std::uint32_t segment_base = static_cast<std::uint32_t>(in.ds) << 4;
            for (std::uint32_t count = 0; count < 0x10000; ++count) {
                const std::uint8_t byte = machine.read_memory(segment_base + offset);
                if (byte == '$') break;
                console_write(machine, byte);
                offset = static_cast<std::uint16_t>(offset + 1);
            }
            out.ax.set_l('$');
            break;
        }
        case 0x0B: out.ax.set_l(input_ready() ? 0xFF : 0x00); break;
        case 0x2A: {
            dos_time();
            const Date date = date_of_day(machine.dos_day_);
            out.cx.x = date.year;
            out.dx.set_h(date.month);
            out.dx.set_l(date.day);
            out.ax.set_l(weekday_of_day(machine.dos_day_));
            break;
        }
        case 0x2B: {
            const Date date{in.cx.x, in.dx.h(), in.dx.l()};
            if (!is_dos_date(date)) {
                out.ax.set_l(0xFF);
                break;
            }
            dos_time();  // a midnight already passed belongs to the old date
            machine.dos_day_ = days_since_1980(date);
            out.ax.set_l(0);
            break;
        }
        case 0x2C: {
            const TimeOfDay time = dos_time();
            out.cx.set_h(time.hour);
            out.cx.set_l(time.minute);
            out.dx.set_h(time.second);
            out.dx.set_l(time.hundredths);
            break;
        }
        case 0x2D: {
            const TimeOfDay time{in.cx.h(), in.cx.l(), in.dx.h(), in.dx.l()};
            if (!is_time_of_day(time)) {
                out.ax.set_l(0xFF);
                break;
            }
            dos_time();
            const std::uint32_t ticks = ticks_of_time(time);
            machine.bios_data.set_word(bios_data::tick_count, static_cast<std::uint16_t>(ticks & 0xFFFF));
            machine.bios_data.set_word(bios_data::tick_count + 2, static_cast<std::uint16_t>(ticks >> 16));
            out.ax.set_l(0);
            break;
        }
        case 0x30: {
            const DosVersion version = dos_version(machine);
            out.ax.set_l(version.major);
            out.ax.set_h(version.minor);
            out.bx.x = static_cast<std::uint16_t>(version.oem << 8);
            out.cx.x = 0;
            break;
        }
        case 0x4C:
            machine.trace("program ended with exit status %u", in.ax.l());
            throw ProgramExited{in.ax.l()};
        default:
            // No such function here: DOS's "invalid function" error.
            machine.trace("int 21h: no function %02Xh", function);
            out.ax.x = 0x0001;
            out.carry = 1;
            break;
    }
}

}  // namespace pc
