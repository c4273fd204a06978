// long_run_program: a program for tests that runs until it is stopped.
//
// It draws on the mode 4 screen, sounds a tone, waits for one key (the
// headless run's first snapshot), writes "waiting" to the console, then busy
// waits forever: a loop of countdowns and video memory writes, a host
// millisecond of sleep in each pass so that the virtual clock (and the sound
// file) grows slowly. Given "k" as its first key it waits for keys instead,
// over and over, the screen unchanged. Only a signal ends it.
#include <unistd.h>

#include "pc/launch.h"
#include "pc/pc.h"

namespace {

void long_run_main() {
    pc::Registers in, out;
    in.ax.set_h(0x00);
    in.ax.set_l(4);
    pc::int86(0x10, in, out);  // mode 4
    for (std::uint16_t offset = 0; offset < 80 * 50; ++offset) pc::poke(0xB800, offset, 0x1B);
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0x9B);
    pc::outp(0x42, 0x0A);  // 440 Hz
    pc::outp(0x61, static_cast<std::uint8_t>(pc::inp(0x61) | 0x03));
    in.ax.set_h(0x00);
    pc::int86(0x16, in, out);  // a key
    if (out.ax.l() == 'k') {
        for (;;) {
            in.ax.set_h(0x00);
            pc::int86(0x16, in, out);
        }
    }
    pc::printf("waiting\n");
    for (std::uint16_t pass = 0;; ++pass) {
        pc::countdown(1000);
        pc::poke(0xB800, static_cast<std::uint16_t>(0x2000 + pass % 8000), static_cast<std::uint8_t>(pass));
        usleep(1000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const pc::ProgramInfo info{"long_run_program", "Runs until it is stopped by a signal (for tests).",
                               pc::VideoKind::cga, pc::PrinterKind::none};
    return pc::launch(argc, argv, info, long_run_main);
}
