// cgademo's host entry: the virtual PC runs the demonstration.
#include "pc/launch.h"
#include "programs/cgademo/cgademo.h"

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"cgademo", "The CGA graphics library demonstration: a slide show of its pages.",
                               pc::VideoKind::cga, pc::PrinterKind::none};
    return pc::launch(argc, argv, info, cgademo_main);
}
