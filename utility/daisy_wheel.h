// daisy_wheel.h - control of daisy-wheel printers with the Diablo 630 command set.
//
// Each operation sends a fixed byte or escape sequence through printer_out;
// the three with a parameter send ESC, their code, then the low byte of n.
// Text goes with print_string (graphics_printer.h). The printer keeps its
// modes, margins, tabs and spacing until a command changes them.
//
//   daisy_set_hmi(10);                 // 10/120 inch a character: 12 pitch
//   daisy_half_down(); print_string("2"); daisy_half_up();
#pragma once

#include <cstdint>

void daisy_reset();               // 1Bh 0Dh 50h (ESC CR "P")
void daisy_underline_on();        // 1Bh 45h (ESC "E")
void daisy_underline_off();       // 1Bh 52h (ESC "R")
void daisy_bold_on();             // 1Bh 4Fh (ESC "O")
void daisy_shadow_on();           // 1Bh 57h (ESC "W")
void daisy_bold_shadow_off();     // 1Bh 26h (ESC "&"): ends bold and shadow
void daisy_left_margin();         // 1Bh 39h (ESC "9"): margin at the print position
void daisy_page_length(std::int16_t lines);  // 1Bh 0Ch n (ESC FF n)
void daisy_tab();                 // 09h (HT)
void daisy_set_tab();             // 1Bh 31h (ESC "1"): tab stop at the print position
void daisy_clear_tabs();          // 1Bh 32h (ESC "2"): clears every tab stop
void daisy_clear_tab();           // 1Bh 38h (ESC "8"): clears the stop at the print position
void daisy_cr();                  // 0Dh (CR)
void daisy_print_eight();         // 38h alone: the printer prints the digit "8"
void daisy_set_hmi(std::int16_t n);  // 1Bh 1Fh n (ESC US n): character spacing n/120 inch
void daisy_reset_hmi();           // 1Bh 53h (ESC "S"): the printer's own spacing again
void daisy_clear_tab_stop();      // 1Bh 38h (ESC "8"): the same bytes as daisy_clear_tab
void daisy_lf();                  // 0Ah (LF) alone: paper up one line, no carriage return
void daisy_form_feed();           // 0Ch (FF)
void daisy_reverse_lf();          // 1Bh 0Ah (ESC LF): paper back one line
void daisy_set_vmi(std::int16_t n);  // 1Bh 1Eh n (ESC RS n): line spacing
void daisy_half_up();             // 1Bh 44h (ESC "D"): half a line back (superscript)
void daisy_half_down();           // 1Bh 55h (ESC "U"): half a line on (subscript)
void daisy_esc_em();              // 1Bh 19h (ESC EM)
void daisy_forward_print();       // 1Bh 35h (ESC "5")
void daisy_backward_print();      // 1Bh 36h (ESC "6")
void daisy_auto_backward_on();    // 1Bh 2Fh (ESC "/")
void daisy_auto_backward_off();   // 1Bh 5Ch (ESC "\")
