// tandemo's host entry: the virtual Tandy 1000 runs the demonstration.
#include "pc/launch.h"
#include "programs/tandemo/tandemo.h"

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"tandemo",
                               "The Tandy 1000 graphics library demonstration: a slide show in sixteen colours.",
                               pc::VideoKind::tandy, pc::PrinterKind::none};
    return pc::launch(argc, argv, info, tandemo_main);
}
