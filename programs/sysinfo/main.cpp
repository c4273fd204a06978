// sysinfo's host entry: a plain colour PC with its printer, as the default
// equipment word describes it.
#include "pc/launch.h"
#include "programs/sysinfo/sysinfo.h"

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"sysinfo", "Shows the equipment word, memory size and model code of the PC.",
                               pc::VideoKind::cga, pc::PrinterKind::ibm};
    return pc::launch(argc, argv, info, sysinfo_main);
}
