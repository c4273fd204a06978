#include "capture.h"

#include "real_mode.h"
#include "text_format.h"

extern "C" char __bss_end[];       // the linker script's: the end of the zeroed data
#include "glyph_table.h"

namespace pc::dos {

namespace {

constexpr std::uint16_t bios_data_segment = 0x40;
constexpr std::uint16_t bios_video_mode = 0x49;      // current mode
constexpr std::uint16_t bios_colour_select = 0x66;   // last value written to 3D9h by the BIOS
constexpr std::uint16_t bios_keys_head = 0x1A;       // keyboard buffer: empty when head == tail
constexpr std::uint16_t bios_keys_tail = 0x1C;
constexpr std::uint16_t bios_keys_start = 0x1E;      // the ring of 16 words
constexpr std::uint16_t bios_keys_end = 0x3E;
constexpr std::uint16_t bios_ticks_offset = 0x6C;    // the timer's ticks since midnight
constexpr std::uint32_t poll_wait_ticks = 18;         // about a second
constexpr std::uint16_t video_segment = 0xB800;
constexpr std::uint16_t rom_segment = 0xF000;
constexpr std::uint16_t rom_font_offset = 0xFA6E;
constexpr std::uint16_t enter_key = 0x1C0D;
constexpr std::uint8_t printer_ready = 0x90;

// What decides the colours a person sees, besides the video memory.
struct ScreenState {
    std::uint8_t mode;
    std::uint8_t colour_select;
    std::uint8_t palette[16];  // Tandy 1000 palette registers as last set
};

// The palette counts too: changing it recolours the screen without touching a byte of video
// memory.
bool same(const ScreenState& a, const ScreenState& b) {
    if (a.mode != b.mode || a.colour_select != b.colour_select) return false;
    for (int i = 0; i < 16; ++i) {
        if (a.palette[i] != b.palette[i]) return false;
    }
    return true;
}

void reset_palette(ScreenState& state) {
    for (int i = 0; i < 16; ++i) state.palette[i] = static_cast<std::uint8_t>(i);
}

struct Capture {
    bool tandy;
    std::uint16_t screen_bytes;
    // Memory of their own past the program's 64 KB (see capture_begin).
    std::uint16_t last_screen_segment;  // the video memory of the last snapshot
    std::uint16_t index_segment;        // the lines of CAPTURE.TXT
    std::uint16_t console_segment;      // console bytes
    std::uint16_t printer_segment;      // printer bytes
    std::uint16_t index_length;
    std::uint16_t console_length;
    std::uint16_t printer_length;
    bool index_full;
    bool console_full;
    bool printer_full;
    ScreenState now;
    ScreenState last;
    int snapshots;
    std::uint16_t saved_vectors[4];  // 43h and 1Fh: offset, segment
    bool polling;                    // the program polls an empty keyboard, since
    std::uint32_t polling_since;     // this tick count
    ScreenState after_mode_set;      // what the last mode set left
};

// Paragraph offsets from the program's segment, and sizes in bytes.
constexpr std::uint16_t last_screen_place = 0x1000;  // 32 KB
// Each place is the one before plus its size in 16-byte paragraphs: 1000h + 32 KB / 16 = 1800h.
constexpr std::uint16_t index_place = 0x1800;        // 4 KB
constexpr std::uint16_t index_capacity = 0x1000;
constexpr std::uint16_t console_place = 0x1900;      // 32 KB
constexpr std::uint16_t console_capacity = 0x8000;
constexpr std::uint16_t printer_place = 0x2100;      // 64 KB less a byte
// The length is a 16-bit number, so 65535 is the most it can count; at 65536 it would wrap to 0.
constexpr std::uint16_t printer_capacity = 0xFFFF;
// Counted from the program's segment: 64 KB of its own, then 32 + 4 + 32 + 64 KB of buffers, 196
// KB in all.
constexpr std::uint16_t capture_paragraphs = 0x3100;

Capture capture;

// ---- DOS files ----

bool create_file(const char* name, std::uint16_t& handle) {
    Registers in, out;
    in.ax.set_h(0x3C);
    in.cx.x = 0;
    in.dx.x = offset_of(name);
    raise_interrupt(0x21, in, out);
    handle = out.ax.x;
    return out.carry == 0;
}

bool write_far(std::uint16_t handle, std::uint16_t segment, std::uint16_t offset, std::uint16_t count) {
    // To DOS a write of no bytes means cutting the file off at the current position, so an empty
    // buffer makes no call.
    if (count == 0) return true;
    std::uint32_t ax = 0x4000, bx = handle, cx = count, dx = offset, si = segment;
    bool carry;
    // DOS takes the buffer from DS:DX, so DS points at the far segment just for the call and is
    // restored before the compiled code uses its own data again. The pops leave the flags alone,
    // so `carry` is still DOS's answer.
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "movw %%si, %%ds\n\t"
        "int $0x21\n\t"
        "popw %%ds\n\t"
        "popl %%ebp"
        : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "=@ccc"(carry)
        :
        : "memory", "edi");
    // On a full disk DOS can write fewer bytes without setting carry, so the count in AX is
    // compared as well.
    return !carry && (ax & 0xFFFF) == count;
}

void close_file(std::uint16_t handle) {
    Registers in, out;
    in.ax.set_h(0x3E);
    in.bx.x = handle;
    raise_interrupt(0x21, in, out);
}

// Goes straight to raise_interrupt(), past captured_interrupt(), so these messages do not end up
// in CONSOLE.TXT.
void say(const char* text) {
    for (; *text != '\0'; ++text) {
        Registers in, out;
        in.ax.set_h(0x02);
        in.dx.set_l(static_cast<std::uint8_t>(*text));
        raise_interrupt(0x21, in, out);
    }
}

// Writes one file from a far buffer; a failure is said on the screen, as the
// check then finds the file missing or short.
void write_file(const char* name, std::uint16_t segment, std::uint16_t offset, std::uint16_t count) {
    std::uint16_t handle;
    if (!create_file(name, handle)) {
        say("capture: cannot create ");
        say(name);
        say("\r\n");
        return;
    }
    if (!write_far(handle, segment, offset, count)) {
        say("capture: cannot write ");
        say(name);
        say("\r\n");
    }
    close_file(handle);
}

void append(std::uint16_t segment, std::uint16_t& length, bool& full, std::uint16_t capacity, std::uint8_t byte) {
    // The flag is set by the first byte that finds no room, not by the one that fills the last
    // place, so a buffer that is exactly full is not reported as cut short.
    if (length == capacity) {
        full = true;
        return;
    }
    far_write(segment, length++, byte);
}

// ---- the screen ----

std::uint8_t bios_byte(std::uint16_t offset) { return far_read(bios_data_segment, offset); }

bool screen_changed() {
    // The registers come first because they are few; the video memory is compared only when they
    // agree.
    if (!same(capture.now, capture.last)) return true;
    for (std::uint16_t i = 0; i < capture.screen_bytes; ++i) {
        if (far_read(video_segment, i) != far_read(capture.last_screen_segment, i)) return true;
    }
    return false;
}

void remember_screen() {
    for (std::uint16_t i = 0; i < capture.screen_bytes; ++i) {
        far_write(capture.last_screen_segment, i, far_read(video_segment, i));
    }
    capture.last = capture.now;
}

// NNN.BIN, and "NNN reason" in CAPTURE.TXT. A key snapshot is where a key
// comes: a poll after it waits afresh.
void snapshot(const char* reason) {
    if (reason[0] == 'k') capture.polling = false;
    ++capture.snapshots;
    const int number = capture.snapshots % 1000;
    char line[] = "000 ";
    line[0] = static_cast<char>('0' + number / 100);
    line[1] = static_cast<char>('0' + number / 10 % 10);
    line[2] = static_cast<char>('0' + number % 10);
    char name[] = "000.BIN";
    for (int i = 0; i < 3; ++i) name[i] = line[i];
    write_file(name, video_segment, 0, capture.screen_bytes);
    auto note = [](const char* text) {
        for (; *text != '\0'; ++text) {
            append(capture.index_segment, capture.index_length, capture.index_full, index_capacity,
                   static_cast<std::uint8_t>(*text));
        }
    };
    note(line);
    note(reason);
    note("\r\n");
    remember_screen();
}

// Interrupts 43h (codes 0-127 in the graphics modes) and 1Fh (128-255).
void point_font_vectors() {
    const std::uint16_t segment = program_segment();
    const std::uint16_t lower = offset_of(rom_font_8x8[0]);
    const std::uint16_t upper = offset_of(rom_font_8x8[128]);
    // An interrupt vector is stored as offset, then segment, low byte first. Both halves of the
    // font lie in the program's own segment, the upper one 128 * 8 = 1024 bytes after the lower.
    const std::uint16_t words[4] = {lower, segment, upper, segment};
    const std::uint16_t places[4] = {0x43 * 4, 0x43 * 4 + 2, 0x1F * 4, 0x1F * 4 + 2};
    for (int i = 0; i < 4; ++i) {
        far_write(0, places[i], static_cast<std::uint8_t>(words[i] & 0xFF));
        far_write(0, static_cast<std::uint16_t>(places[i] + 1), static_cast<std::uint8_t>(words[i] >> 8));
    }
}

std::uint16_t vector_word(std::uint16_t place) {
    return static_cast<std::uint16_t>(far_read(0, place) | (far_read(0, static_cast<std::uint16_t>(place + 1)) << 8));
}

// Without this the vectors would go on pointing into the program's memory after it has ended.
void restore_font_vectors() {
    const std::uint16_t places[4] = {0x43 * 4, 0x43 * 4 + 2, 0x1F * 4, 0x1F * 4 + 2};
    for (int i = 0; i < 4; ++i) {
        far_write(0, places[i], static_cast<std::uint8_t>(capture.saved_vectors[i] & 0xFF));
        far_write(0, static_cast<std::uint16_t>(places[i] + 1), static_cast<std::uint8_t>(capture.saved_vectors[i] >> 8));
    }
}

// The machine's own font, as the BIOS found it: 128 glyphs in ROM and the
// 128 behind interrupt 1Fh (none when the vector is 0000:0000).
void write_machine_font() {
    std::uint16_t handle;
    if (!create_file("ROMFONT.BIN", handle)) return;
    write_far(handle, rom_segment, rom_font_offset, 1024);
    // Entries 2 and 3 are the offset and segment of interrupt 1Fh, in the order capture_begin()
    // reads them.
    const std::uint16_t offset = capture.saved_vectors[2];
    const std::uint16_t segment = capture.saved_vectors[3];
    if (offset != 0 || segment != 0) write_far(handle, segment, offset, 1024);
    close_file(handle);
    write_file("GLYPHS.BIN", program_segment(), offset_of(rom_font_8x8[0]), 2048);
}

bool keyboard_empty() {
    // Head and tail are 16-bit words, so both of their bytes have to match.
    return bios_byte(bios_keys_head) == bios_byte(bios_keys_tail) &&
           bios_byte(bios_keys_head + 1) == bios_byte(bios_keys_tail + 1);
}

// A key typed into the BIOS's ring at 40:1E, as the keyboard interrupt would.
void type_key(std::uint16_t key) {
    const std::uint16_t tail = static_cast<std::uint16_t>(bios_byte(bios_keys_tail) | bios_byte(bios_keys_tail + 1) << 8);
    std::uint16_t after = static_cast<std::uint16_t>(tail + 2);
    if (after == bios_keys_end) after = bios_keys_start;
    far_write(bios_data_segment, tail, static_cast<std::uint8_t>(key & 0xFF));
    far_write(bios_data_segment, static_cast<std::uint16_t>(tail + 1), static_cast<std::uint8_t>(key >> 8));
    far_write(bios_data_segment, bios_keys_tail, static_cast<std::uint8_t>(after & 0xFF));
    far_write(bios_data_segment, bios_keys_tail + 1, static_cast<std::uint8_t>(after >> 8));
}

std::uint32_t bios_ticks() {
    std::uint32_t ticks = 0;
    for (std::uint16_t i = 0; i < 4; ++i) ticks |= static_cast<std::uint32_t>(bios_byte(static_cast<std::uint16_t>(bios_ticks_offset + i))) << (8 * i);
    return ticks;
}

// A look at an empty keyboard: as the virtual PC's headless frontend, Enter
// comes once the program has polled for a second (18 ticks), with a
// snapshot of the screen it shows then.
void polled() {
    if (!keyboard_empty()) {
        capture.polling = false;
        return;
    }
    const std::uint32_t now = bios_ticks();
    if (!capture.polling) {
        capture.polling = true;
        capture.polling_since = now;
        return;
    }
    if (now - capture.polling_since < poll_wait_ticks) return;
    capture.polling = false;
    snapshot("key");
    type_key(enter_key);
}

// The screen as a mode set leaves it, showing what the last one left: a blank
// buffer (spaces in grey on black in the text modes, zeros in the graphics
// modes) whose one colour on show, the background and border, is the same.
// The virtual PC compares the whole picture; on a blank screen that is this.
bool blank_as_left() {
    const ScreenState& now = capture.now;
    const ScreenState& left = capture.after_mode_set;
    if (now.mode != left.mode) return false;
    if (now.mode != 6 && (now.colour_select & 0x0F) != (left.colour_select & 0x0F)) return false;
    if (capture.tandy && now.palette[0] != left.palette[0]) return false;
    const bool text = now.mode <= 3 || now.mode == 7;
    for (std::uint16_t i = 0; i < capture.screen_bytes; ++i) {
        const std::uint8_t blank = text ? ((i & 1) ? 0x07 : ' ') : 0;
        if (far_read(video_segment, i) != blank) return false;
    }
    return true;
}

void video_interrupt(const Registers& in, Registers& out) {
    const std::uint8_t function = in.ax.h();
    if (function == 0x00 && screen_changed() && !blank_as_left()) snapshot("mode");
    raise_interrupt(0x10, in, out);
    switch (function) {
        case 0x00:
            capture.now.mode = static_cast<std::uint8_t>(bios_byte(bios_video_mode) & 0x7F);
            capture.now.colour_select = bios_byte(bios_colour_select);
            reset_palette(capture.now);
            point_font_vectors();  // a BIOS may point them back at its ROM at a mode set
            capture.after_mode_set = capture.now;
            break;
        case 0x0B:
            capture.now.colour_select = bios_byte(bios_colour_select);
            // The Tandy 1000's BIOS sets palette register 0 with the background in mode 9.
            if (capture.tandy && capture.now.mode == 9 && in.bx.h() == 0) {
                capture.now.palette[0] = in.bx.l() & 0x0F;
            }
            break;
        case 0x10:
            if (capture.tandy && in.ax.l() == 0x00) capture.now.palette[in.bx.l() & 0x0F] = in.bx.h() & 0x0F;
            break;
        default: break;
    }
}

// The stack's depth: the free space below it is filled with a pattern at the
// start, and at the end the lowest byte no longer holding it shows how deep
// the stack went. STACK.TXT says so, and how much room there was.
constexpr std::uint8_t stack_pattern = 0xA5;

void fill_free_stack() {
    std::uint32_t stack_pointer;
    asm volatile("movl %%esp, %0" : "=r"(stack_pointer));
    const std::uint16_t segment = program_segment();
    // Stops 64 bytes short of the stack pointer, so that the loop does not overwrite the stack it
    // is running on.
    for (std::uint32_t offset = offset_of(__bss_end); offset + 64 < stack_pointer; ++offset) {
        far_write(segment, static_cast<std::uint16_t>(offset), stack_pattern);
    }
}

// A file of one formatted line (up to 79 characters).
void write_line(const char* name, const char* pattern, ...) {
    char text[80];
    struct Line {
        char* text;
        std::uint16_t length;
    } line{text, 0};
    auto put = [](char character, void* context) {
        Line& into = *static_cast<Line*>(context);
        if (into.length < 79) into.text[into.length++] = character;
    };
    std::va_list args;
    va_start(args, pattern);
    format_text(put, &line, pattern, args);
    va_end(args);
    write_file(name, program_segment(), offset_of(text), line.length);
}

void write_stack_depth() {
    const std::uint16_t segment = program_segment();
    std::uint32_t lowest = offset_of(__bss_end);
    while (lowest < 0xFFFF && far_read(segment, static_cast<std::uint16_t>(lowest)) == stack_pattern) ++lowest;
    write_line("STACK.TXT", "%u bytes of stack used of %u free above the data\r\n",
               static_cast<unsigned>(0x10000u - lowest), static_cast<unsigned>(0x10000u - offset_of(__bss_end)));
}

// The machine the program met, for a run on the virtual PC told the same:
// the equipment word (int 11h), the memory size in KB (int 12h) and the
// model byte, in hexadecimal, decimal and hexadecimal.
void write_machine() {
    Registers in{}, equipment{}, memory{};
    raise_interrupt(0x11, in, equipment);
    raise_interrupt(0x12, in, memory);
    write_line("MACHINE.TXT", "%04x %u %02x\r\n", static_cast<unsigned>(equipment.ax.x),
               static_cast<unsigned>(memory.ax.x), static_cast<unsigned>(far_read(rom_segment, 0xFFFE)));
}

}  // namespace

bool capture_begin(const ProgramInfo& program) {
    capture.tandy = program.video == VideoKind::tandy;
    capture.screen_bytes = capture.tandy ? 0x8000 : 0x4000;
    const std::uint16_t segment = program_segment();
    // PSP word 2: the first segment past the memory DOS gave the program.
    const std::uint16_t top = static_cast<std::uint16_t>(far_read(segment, 2) | (far_read(segment, 3) << 8));
    if (top < segment || top - segment < capture_paragraphs) {
        say("capture: needs 196 KB of memory past the program\r\n");
        return false;
    }
    capture.last_screen_segment = static_cast<std::uint16_t>(segment + last_screen_place);
    capture.index_segment = static_cast<std::uint16_t>(segment + index_place);
    capture.console_segment = static_cast<std::uint16_t>(segment + console_place);
    capture.printer_segment = static_cast<std::uint16_t>(segment + printer_place);

    const std::uint16_t places[4] = {0x43 * 4, 0x43 * 4 + 2, 0x1F * 4, 0x1F * 4 + 2};
    for (int i = 0; i < 4; ++i) capture.saved_vectors[i] = vector_word(places[i]);
    write_machine_font();
    write_machine();
    point_font_vectors();

    // The virtual PC starts a program on an empty screen with the cursor at
    // the top; DOS leaves its prompt there. Setting the mode again clears it.
    Registers mode_set{}, ignored{};
    mode_set.ax.x = static_cast<std::uint8_t>(bios_byte(bios_video_mode) & 0x7F);
    raise_interrupt(0x10, mode_set, ignored);

    capture.now.mode = static_cast<std::uint8_t>(bios_byte(bios_video_mode) & 0x7F);
    capture.now.colour_select = bios_byte(bios_colour_select);
    reset_palette(capture.now);
    capture.after_mode_set = capture.now;
    capture.after_mode_set.mode = 0xFF;  // no mode set yet: nothing to compare with
    remember_screen();
    fill_free_stack();
    return true;
}

void capture_end(std::uint8_t exit_status) {
    snapshot("exit");
    write_line("EXIT.TXT", "%u\r\n", static_cast<unsigned>(exit_status));
    write_file("CONSOLE.TXT", capture.console_segment, 0, capture.console_length);
    write_file("PRINTER.BIN", capture.printer_segment, 0, capture.printer_length);
    if (capture.console_full) say("capture: CONSOLE.TXT is cut short\r\n");
    if (capture.printer_full) say("capture: PRINTER.BIN is cut short\r\n");
    if (capture.index_full) say("capture: CAPTURE.TXT is cut short\r\n");

    write_file("CAPTURE.TXT", capture.index_segment, 0, capture.index_length);
    restore_font_vectors();
    write_stack_depth();
}

void captured_interrupt(std::uint8_t number, const Registers& in, Registers& out) {
    switch (number) {
        case 0x10: video_interrupt(in, out); return;
        case 0x16:
            if (in.ax.h() == 0x00 && keyboard_empty()) {
                snapshot("key");
                out = in;
                out.ax.x = enter_key;
                out.carry = 0;
                out.zero = 0;
                return;
            }
            if (in.ax.h() == 0x01) polled();
            break;
        case 0x17:
            out = in;
            out.carry = 0;
            if (in.ax.h() == 0x00) {
                append(capture.printer_segment, capture.printer_length, capture.printer_full, printer_capacity, in.ax.l());
            }
            out.ax.set_h(printer_ready);
            return;
        case 0x21:
            switch (in.ax.h()) {
                case 0x02:
                    append(capture.console_segment, capture.console_length, capture.console_full, console_capacity,
                           in.dx.l());
                    break;
                case 0x08:
                    if (keyboard_empty()) {
                        snapshot("key");
                        out = in;
                        out.ax.set_l(enter_key & 0xFF);
                        out.carry = 0;
                        out.zero = 0;
                        return;
                    }
                    break;
                case 0x01:
                case 0x07:
                    // DOS reads (and echoes) the key itself: Enter is typed for it.
                    if (keyboard_empty()) {
                        snapshot("key");
                        type_key(enter_key);
                    }
                    raise_interrupt(0x21, in, out);
                    // DOS echoes without int 21h: the console record takes the echo here.
                    if (in.ax.h() == 0x01 && out.ax.l() != 0) {
                        append(capture.console_segment, capture.console_length, capture.console_full,
                               console_capacity, out.ax.l());
                    }
                    return;
                case 0x0C: {
                    const std::uint8_t then = in.ax.l();
                    if (then != 0x01 && then != 0x06 && then != 0x07 && then != 0x08) break;
                    // The flush comes first: an Enter typed now would go with it.
                    Registers flush = in, ignored;
                    flush.ax.set_l(0x00);
                    raise_interrupt(0x21, flush, ignored);
                    Registers rest = in;
                    rest.ax.set_h(then);
                    rest.ax.set_l(0);
                    captured_interrupt(0x21, rest, out);
                    return;
                }
                case 0x06:
                    if (in.dx.l() == 0xFF) {
                        polled();
                    } else {
                        append(capture.console_segment, capture.console_length, capture.console_full,
                               console_capacity, in.dx.l());
                    }
                    break;
                case 0x09:
                    for (std::uint16_t offset = in.dx.x;; ++offset) {
                        const std::uint8_t byte = far_read(in.ds != 0 ? in.ds : program_segment(), offset);
                        if (byte == '$') break;
                        append(capture.console_segment, capture.console_length, capture.console_full,
                               console_capacity, byte);
                        if (offset == 0xFFFF) break;
                    }
                    break;
                case 0x0B: polled(); break;
                case 0x4C: capture_end(in.ax.l()); break;
                default: break;
            }
            break;
        default: break;
    }
    raise_interrupt(number, in, out);
}

void port_written(std::uint16_t port, std::uint8_t value) {
    // The register cannot be read back from the card, so its value is noted as it is written. A
    // new colour alone then makes screen_changed() true.
    if (port == 0x3D9) capture.now.colour_select = value;
}

}  // namespace pc::dos
