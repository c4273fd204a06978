// The start file a pkg-config build writes itself (talvane_add_program makes it otherwise).
#include "pc/launch.h"

void program_main();

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"hello", "Says hello.", pc::VideoKind::cga, pc::PrinterKind::ibm};
    return pc::launch(argc, argv, info, program_main);
}
