// daisytest's host entry: the virtual PC with a Diablo 630-type daisy wheel attached.
#include "pc/launch.h"
#include "programs/daisytest/daisytest.h"

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"daisytest", "Prints a test page on a daisy-wheel printer of the Diablo 630 kind.",
                               pc::VideoKind::cga, pc::PrinterKind::daisy};
    return pc::launch(argc, argv, info, daisytest_main);
}
