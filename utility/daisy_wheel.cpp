// The operations lie here in the order the library has always kept them.
#include "utility/daisy_wheel.h"

#include "utility/base_services.h"

namespace {

constexpr std::int16_t esc = 0x1B;

// The printer reads the byte after ESC as a command, so nothing may be sent between the two.
void escape(std::int16_t code) {
    printer_out(esc);
    printer_out(code);
}

// The parameter goes out as one raw byte, not as digits: 66 is sent as 42h, and 300 wraps to 2Ch,
// which is 44.
void escape_with(std::int16_t code, std::int16_t n) {
    printer_out(esc);
    printer_out(code);
    printer_out(static_cast<std::int16_t>(n & 0xFF));
}

}  // namespace

// Three bytes, one more than escape sends, so they are written out here; CR is part of the command
// and must follow ESC directly.
void daisy_reset() {
    printer_out(esc);
    printer_out(0x0D);
    printer_out('P');
}
void daisy_underline_on() { escape('E'); }
void daisy_underline_off() { escape('R'); }
void daisy_bold_on() { escape('O'); }
void daisy_shadow_on() { escape('W'); }
void daisy_bold_shadow_off() { escape('&'); }
void daisy_left_margin() { escape('9'); }
void daisy_page_length(std::int16_t lines) { escape_with(0x0C, lines); }
void daisy_tab() { printer_out(0x09); }
void daisy_set_tab() { escape('1'); }
void daisy_clear_tabs() { escape('2'); }
void daisy_clear_tab() { escape('8'); }
void daisy_cr() { printer_out(0x0D); }
void daisy_print_eight() { printer_out('8'); }
void daisy_set_hmi(std::int16_t n) { escape_with(0x1F, n); }
void daisy_reset_hmi() { escape('S'); }
void daisy_clear_tab_stop() { escape('8'); }
void daisy_lf() { printer_out(0x0A); }
void daisy_form_feed() { printer_out(0x0C); }
// ESC reverses the meaning of the byte 0Ah, which daisy_lf sends alone to move the paper forward.
void daisy_reverse_lf() { escape(0x0A); }
void daisy_set_vmi(std::int16_t n) { escape_with(0x1E, n); }
void daisy_half_up() { escape('D'); }
void daisy_half_down() { escape('U'); }
void daisy_esc_em() { escape(0x19); }
void daisy_forward_print() { escape('5'); }
void daisy_backward_print() { escape('6'); }
void daisy_auto_backward_on() { escape('/'); }
// The doubled backslash is C++ spelling for the single byte 5Ch.
void daisy_auto_backward_off() { escape('\\'); }
