// A program on DOS takes no arguments: it runs once and returns to DOS.
#include "pc/launch.h"

#include "capture.h"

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
