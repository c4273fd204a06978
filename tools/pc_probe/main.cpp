// pc_probe's host entry, once per adapter (PC_PROBE_TANDY picks the Tandy 1000).
#include "pc/launch.h"
#include "tools/pc_probe/pc_probe.h"

// PC_PROBE_TANDY is tested by value, so leaving it undefined or setting it to 0 builds the CGA
// variant. Whatever launch returns becomes the exit status.
int main(int argc, char** argv) {
#if PC_PROBE_TANDY
    const pc::ProgramInfo info{"pc_probe_tandy", "Shows what the Tandy 1000 underneath does, through pc.h alone.",
                               pc::VideoKind::tandy, pc::PrinterKind::none};
#else
    const pc::ProgramInfo info{"pc_probe", "Shows what the PC underneath does, through pc.h alone.",
                               pc::VideoKind::cga, pc::PrinterKind::none};
#endif
    return pc::launch(argc, argv, info, pc_probe_main);
}
