// A program on DOS takes no arguments: it runs once and returns to DOS, or
// ends earlier by exit() or int 21h AH=4Ch.
#include "pc/launch.h"

#include "capture.h"
#include "real_mode.h"

namespace pc {

int launch(int, char**, const ProgramInfo& program, ProgramEntry entry) {
#if TALVANE_DOS_CAPTURE
    if (!dos::capture_begin(program)) return 1;
    entry();
    dos::capture_end();
#else
    (void)program;
    entry();
#endif
    return 0;
}

}  // namespace pc

// exit(): there is no C library here, so the program's end is DOS's 4Ch with
// the status (the capture variant finishes its files first, as at a return).
extern "C" [[noreturn]] void exit(int status) noexcept {
    pc::Registers in, out;
    in.ax.x = static_cast<std::uint16_t>(0x4C00 | (status & 0xFF));
    pc::int86(0x21, in, out);
    __builtin_unreachable();
}
