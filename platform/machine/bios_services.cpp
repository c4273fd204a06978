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

}  // namespace

void keyboard_service(Machine& machine, const Registers& in, Registers& out) {
    switch (in.ax.h()) {
        case 0x00:
            wait_for_key(machine);
            out.ax.x = machine.keyboard.pop();
            break;
        case 0x01:
            // A key waiting is shown in AX; with none, AX is left as it was.
            if (!machine.keyboard.empty()) out.ax.x = machine.keyboard.front();
            break;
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
        case 0x00: out.ax.set_h(machine.printer.print(in.ax.l())); break;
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

void dos_service(Machine& machine, const Registers& in, Registers& out) {
    switch (in.ax.h()) {
        case 0x02: {
            const std::uint8_t byte = in.dx.l();
            machine.console.push_back(byte);
            if (Frontend* frontend = machine.frontend()) frontend->console_output(machine, byte);
            // The console shows text through the BIOS teletype, in the
            // screen's brightest colour in the graphics modes.
            Registers teletype, ignored;
            teletype.ax.set_h(0x0E);
            teletype.ax.set_l(byte);
            teletype.bx.set_l(machine.video.kind() == VideoKind::tandy && machine.video.mode == 9 ? 0x0F
                                                                                                 : 0x03);
            video_bios_service(machine, teletype, ignored);
            out.ax.set_l(byte);
            break;
        }
        case 0x08: {
            if (machine.pending_scan_code_) {
                out.ax.set_l(machine.pending_scan_code_);
                machine.pending_scan_code_ = 0;
                break;
            }
            wait_for_key(machine);
            const std::uint16_t key = machine.keyboard.pop();
            const std::uint8_t character = static_cast<std::uint8_t>(key & 0xFF);
            if (character == 0) machine.pending_scan_code_ = static_cast<std::uint8_t>(key >> 8);
            out.ax.set_l(character);
            break;
        }
        default: break;
    }
}

}  // namespace pc
