// The keyboard BIOS (interrupt 16h) and the printer BIOS (interrupt 17h).
#include "machine/machine.h"

namespace pc {

namespace {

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
    if (in.dx.x != 0) {  // only the first parallel port is fitted
        out.ax.set_h(ParallelPort::status_offline);
        return;
    }
    switch (in.ax.h()) {
        case 0x00: out.ax.set_h(machine.printer.print(in.ax.l())); break;
        default: out.ax.set_h(machine.printer.print_status()); break;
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
