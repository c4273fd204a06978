/*
 * Drives a printer by sending text and control codes one byte at a time through printer_out. No
 * mode is remembered here, so a caller that turns one on must also send the code that ends it.
 */
#include "utility/graphics_printer.h"

#include <cstdint>

#include "utility/base_services.h"

namespace {

constexpr std::int16_t esc = 0x1B;

void send_pair(std::int16_t first, std::int16_t second) {
    printer_out(first);
    printer_out(second);
}

}  // namespace

// An empty string sends nothing. "A\n" goes out as 41h 0Dh 0Ah, while text that already holds CR
// LF yields CR CR LF.
void print_string(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        const std::uint8_t byte = static_cast<std::uint8_t>(*p);
        if (byte == 0x0A) printer_out(0x0D);
        printer_out(byte);
    }
}

void wide_on() { printer_out(0x0E); }
void wide_off() { printer_out(0x14); }
void double_strike_on() { send_pair(esc, 'G'); }
void double_strike_off() { send_pair(esc, 'H'); }
void emphasized_on() { send_pair(esc, 'E'); }
void emphasized_off() { send_pair(esc, 'F'); }
void printer_bell() { printer_out(0x07); }
void compressed_on() { printer_out(0x0F); }
void compressed_off() { printer_out(0x12); }
void form_feed() { printer_out(0x0C); }
void carriage_return() { printer_out(0x0D); }
void line_feed() { printer_out(0x0A); }
void cancel_line() { printer_out(0x18); }
// The next byte sent is taken as part of the command, so the caller must send it before any text.
void send_escape() { printer_out(esc); }
void backspace() { printer_out(0x08); }
void horizontal_tab() { printer_out(0x09); }
