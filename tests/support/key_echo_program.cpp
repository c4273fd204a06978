// key_echo_program: a program for tests that prints every key word it reads.
//
// In text mode it waits for keys through interrupt 16h and prints each word
// as four hexadecimal digits on a line of its own ("320D"); Esc ends it.
#include "pc/launch.h"
#include "pc/pc.h"

namespace {

void key_echo_main() {
    pc::Registers in, out;
    in.ax.x = 0x0003;
    pc::int86(0x10, in, out);  // 80 x 25 text
    pc::printf("ready\n");
    while (true) {
        in.ax.x = 0x0000;
        pc::int86(0x16, in, out);
        pc::printf("%04X\n", static_cast<unsigned>(out.ax.x));
        if (out.ax.x == 0x011B) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"key_echo_program", "Prints the key word of every key read (for tests).",
                               pc::VideoKind::cga, pc::PrinterKind::none};
    return pc::launch(argc, argv, info, key_echo_main);
}
