// userprog: a program of the kind a user writes next, through pc.h alone.
//
// It prints with DOS's console functions, reads keys with and without echo,
// times frames by the display's retrace, looks at what the video BIOS keeps,
// animates a square until a key comes to its keyboard poll, then asks DOS
// who it is, sets and reads the clock and calendar, and ends early: exit(3)
// after Enter, int 21h AH=4Ch with status 4 after any other key. Everything
// it prints is the same on every run, but for the moment it started at; the
// last screen, with what DOS said, is the one that tells DOSes apart.
#include <cstdint>
#include <cstdlib>

#include "pc/pc.h"

namespace {

pc::Registers call(std::uint8_t number, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                   std::uint16_t dx = 0) {
    pc::Registers in, out;
    in.ax.x = ax;
    in.bx.x = bx;
    in.cx.x = cx;
    in.dx.x = dx;
    pc::int86(number, in, out);
    return out;
}

unsigned u(std::uint16_t value) { return value; }

std::uint32_t ticks() {
    std::uint32_t value = 0;
    for (std::uint16_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(pc::peek(0x40, static_cast<std::uint16_t>(0x6C + i))) << (8 * i);
    return value;
}

void wait_for_retrace() {
    while (pc::inp(0x3DA) & 8) {}
    while (!(pc::inp(0x3DA) & 8)) {}
}

// A '$'-terminated string printed through DOS from the BIOS's
// inter-application area at 40:F0, which every PC leaves to programs.
void print_dollar_string(const char* text) {
    std::uint16_t offset = 0xF0;
    for (; *text && offset < 0xFF; ++text, ++offset) pc::poke(0x40, offset, static_cast<std::uint8_t>(*text));
    pc::poke(0x40, offset, '$');
    pc::Registers in, out;
    in.ax.x = 0x0900;
    in.ds = 0x0040;
    in.dx.x = 0x00F0;
    pc::int86(0x21, in, out);
}

// The moment the program started at, as DOS gives it.
struct Started {
    pc::Registers date, time;
};

Started when_started() { return {call(0x21, 0x2A00), call(0x21, 0x2C00)}; }

// What belongs to the DOS under the program: its version, the moment it
// started at, and its clock and calendar set and read back.
void dos_and_its_clock(const Started& started) {
    const pc::Registers version = call(0x21, 0x3000);
    pc::printf("DOS version %u.%02u\n", u(version.ax.l()), u(version.ax.h()));
    pc::printf("started %u-%02u-%02u %02u:%02u\n", u(started.date.cx.x), u(started.date.dx.h()),
               u(started.date.dx.l()), u(started.time.cx.h()), u(started.time.cx.l()));
    const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const std::uint8_t bad_date = call(0x21, 0x2B00, 0, 1985, 0x021D).ax.l();  // no 29 February in 1985
    const std::uint8_t set_date = call(0x21, 0x2B00, 0, 1984, 0x0301).ax.l();
    const std::uint8_t set_time = call(0x21, 0x2D00, 0, 0x091E, 0x0000).ax.l();
    const pc::Registers date = call(0x21, 0x2A00);
    const pc::Registers time = call(0x21, 0x2C00);
    pc::printf("set %02X %02X, 1985-02-29 refused: %s\n", u(set_date), u(set_time), bad_date == 0xFF ? "yes" : "no");
    pc::printf("today is %s %u-%02u-%02u, %02u:%02u:%02u\n", days[date.ax.l() % 7], u(date.cx.x), u(date.dx.h()),
               u(date.dx.l()), u(time.cx.h()), u(time.cx.l()), u(time.dx.h()));
}

void console_services() {
    print_dollar_string("DOS 09h.\r\n");
    call(0x21, 0x0600, 0, 0, '*');  // direct output
    call(0x21, 0x0600, 0, 0, '\r');
    call(0x21, 0x0600, 0, 0, '\n');
    pc::printf("Press a key: ");
    const std::uint8_t row = call(0x10, 0x0300).dx.h();
    const std::uint8_t echoed = call(0x21, 0x0100).ax.l();
    // The next line below the prompt, wherever the echo left the cursor.
    call(0x10, 0x0200, 0, 0, static_cast<std::uint16_t>((row + 1) << 8));
    pc::printf("read with echo: %02X\n", u(echoed));
    pc::printf("waiting: %02X\n", u(call(0x21, 0x0B00).ax.l()));
    pc::printf("Another: ");
    const std::uint8_t silent = call(0x21, 0x0C07).ax.l();
    pc::printf("\nread without echo: %02X\n", u(silent));
}

void frames_and_ticks() {
    wait_for_retrace();
    const std::uint32_t before = ticks();
    for (int frame = 0; frame < 60; ++frame) wait_for_retrace();
    const std::uint32_t passed = ticks() - before;
    pc::printf("60 frames in about a second: %s\n", passed >= 17 && passed <= 19 ? "yes" : "no");
}

void video_bios_state() {
    call(0x10, 0x0004);
    call(0x10, 0x0B00, 0x0100);  // colour set 0
    call(0x10, 0x0B00, 0x0005);  // background 5
    call(0x10, 0x0B00, 0x0201);  // BH=2: the colour set too, as every BH but 0
    const std::uint8_t colour_select = pc::peek(0x40, 0x66);
    call(0x10, 0x0003);
    call(0x10, 0x0501);  // text page 1
    const std::uint8_t page = pc::peek(0x40, 0x62);
    const std::uint16_t start = static_cast<std::uint16_t>(pc::peek(0x40, 0x4E) | pc::peek(0x40, 0x4F) << 8);
    call(0x10, 0x0500);
    pc::printf("40:66 %02X, page %u at %04X\n", u(colour_select), u(page), u(start));
}

// XORs an 8 x 8 square into mode 4 at column `x` of row 96.
void square(std::uint16_t x) {
    for (std::uint16_t row = 96; row < 104; ++row) {
        const std::uint16_t line = static_cast<std::uint16_t>((row & 1) * 0x2000 + (row >> 1) * 80);
        for (std::uint16_t column = x; column < x + 8; ++column) {
            const std::uint16_t offset = static_cast<std::uint16_t>(line + (column >> 2));
            const auto bits = static_cast<std::uint8_t>(3 << ((3 - (column & 3)) * 2));
            pc::poke(0xB800, offset, static_cast<std::uint8_t>(pc::peek(0xB800, offset) ^ bits));
        }
    }
}

// Moves the square eight dots every sixteen frames until a key comes (in
// steps, so that a key a frame or two sooner or later leaves the same
// picture); the key read.
std::uint16_t animate_until_a_key() {
    call(0x10, 0x0004);
    pc::printf("Any key stops the square.\n");
    std::uint16_t x = 0;
    int frames = 0;
    square(x);
    while (true) {
        const pc::Registers poll = call(0x16, 0x0100);
        if (!poll.zero) break;
        wait_for_retrace();
        if (++frames % 16 == 0) {
            square(x);
            x = static_cast<std::uint16_t>((x + 8) % 312);
            square(x);
        }
    }
    const std::uint16_t key = call(0x16, 0x0000).ax.x;
    const std::uint8_t shifts = call(0x16, 0x0200).ax.l();
    pc::printf("%s frames, key %02X, shifts %X\n", frames >= 50 ? "50+" : "under 50",
               u(key & 0xFF), u(shifts & 0x0F));
    return key;
}

}  // namespace

void program_main() {
    const Started started = when_started();
    call(0x10, 0x0003);  // a clear screen to start with
    console_services();
    frames_and_ticks();
    video_bios_state();
    const std::uint16_t key = animate_until_a_key();
    call(0x10, 0x0003);
    dos_and_its_clock(started);
    if ((key & 0xFF) == '\r') {
        pc::printf("exit(3)\n");
        std::exit(3);
    }
    pc::printf("int 21h AH=4Ch, status 4\n");
    call(0x21, 0x4C04);
    pc::printf("still here: DOS did not end the program\n");
}
