// frontend.h - what the machine asks of whoever presents it to a person.
//
// The machine calls these at the moments a frontend must act: a program waits
// for a key that is not there, a mode set is about to clear the screen, a byte
// went to the console or the printer, time passed, the program ended. The
// machine knows no frontend beyond this; a frontend knows no program.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

class Frontend {
public:
    virtual ~Frontend() = default;

    // The program waits for a key and the keyboard buffer is empty. The
    // frontend pushes at least one key into machine.keyboard, or ends the run
    // by throwing ProgramStopped.
    virtual void key_wanted(Machine& machine) = 0;

    // The program looked for a key (int 16h AH=01h, DOS input status) and the
    // buffer is empty. The frontend may push a key into machine.keyboard.
    virtual void key_polled(Machine&) {}

    // A mode set is about to clear the screen, and has just done so.
    virtual void before_mode_set(Machine&) {}
    virtual void after_mode_set(Machine&) {}

    // A byte went through DOS character output.
    virtual void console_output(Machine&, std::uint8_t) {}

    // A byte went to the printer (BIOS int 17h).
    virtual void printer_output(Machine&, std::uint8_t) {}

    // The clock moved on by a busy wait or a BIOS service.
    virtual void time_passed(Machine&) {}

    // The program returned to DOS.
    virtual void program_ended(Machine&) {}
};

// Thrown by a frontend to end the program at once (the window was closed,
// the run was interrupted). The launcher catches it.
struct ProgramStopped {
    int exit_status = 0;
};

// Thrown by DOS when the program ends itself (int 21h AH=4Ch, or exit()):
// a run that ended, with the status the program gave.
struct ProgramExited {
    int exit_status = 0;
};

}  // namespace pc
