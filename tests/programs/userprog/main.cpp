// The start file of userprog.
#include "pc/launch.h"

// Describes userprog to the launcher as a CGA program without a printer and returns the launcher's
// result as exit status.
void program_main();

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"userprog", "A program written as a user would: clock, keys, retrace, early end.",
                               pc::VideoKind::cga, pc::PrinterKind::none};
    return pc::launch(argc, argv, info, program_main);
}
