// prntest's host entry: the virtual PC with an IBM Graphics-type printer attached.
#include "pc/launch.h"
#include "programs/prntest/prntest.h"

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"prntest", "Prints a test page of every mode of the IBM Graphics printer.",
                               pc::VideoKind::cga, pc::PrinterKind::ibm};
    return pc::launch(argc, argv, info, prntest_main);
}
