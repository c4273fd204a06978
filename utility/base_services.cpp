/*
 * Turns plain function calls into BIOS and DOS software interrupts: registers are loaded, the
 * interrupt runs, and the result is picked from the registers it leaves. The daisy-wheel and
 * graphics printer code send their bytes through printer_out. Nothing is kept here between calls.
 */
#include "utility/base_services.h"

#include "pc/pc.h"

namespace {

constexpr std::uint16_t model_byte_segment = 0xF000;
constexpr std::uint16_t model_byte_offset = 0xFFFE;

// Serves the calls whose one input is AH; the caller picks AX or AL from the returned set.
pc::Registers call_with_ah(std::uint8_t number, std::uint8_t function) {
    pc::Registers in, out;
    in.ax.set_h(function);
    pc::int86(number, in, out);
    return out;
}

}  // namespace

std::int16_t printer_out(std::int16_t character) {
    pc::Registers in, out;
    in.ax.set_h(0x00);
    in.ax.set_l(static_cast<std::uint8_t>(character & 0xFF));
    in.dx.x = 0;  // printer 0
    pc::int86(0x17, in, out);
    return static_cast<std::int16_t>(out.ax.h());
}

std::uint16_t get_equipment() {
    pc::Registers in, out;
    pc::int86(0x11, in, out);
    return out.ax.x;
}

std::uint16_t get_memory_size() {
    pc::Registers in, out;
    pc::int86(0x12, in, out);
    return out.ax.x;
}

std::uint16_t key_peek() { return call_with_ah(0x16, 0x01).ax.x; }

std::uint16_t key_read() { return call_with_ah(0x16, 0x00).ax.x; }

std::int16_t read_console_key() { return static_cast<std::int16_t>(call_with_ah(0x21, 0x08).ax.l()); }

std::uint8_t get_model_byte() { return pc::peek(model_byte_segment, model_byte_offset); }

// The mode must be read first, because the mode set takes it in AL. With 80 columns in mode 3 the
// result is 0x5003.
std::uint16_t clear_screen() {
    const pc::Registers state = call_with_ah(0x10, 0x0F);
    pc::Registers in, out;
    in.ax.set_h(0x00);
    in.ax.set_l(state.ax.l());
    pc::int86(0x10, in, out);
    return static_cast<std::uint16_t>((state.ax.h() << 8) | state.ax.l());
}

void beep() {
    pc::Registers in, out;
    in.ax.set_h(0x02);
    in.dx.set_l(0x07);
    pc::int86(0x21, in, out);
}
