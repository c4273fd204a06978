// graphics_printer.h - IBM Graphics printer control: the string printer and
// sixteen control codes.
//
// Every byte goes out through printer_out; the status it returns is ignored.
// The print modes live in the printer: each stays set until the byte that ends
// it arrives, except double width, which also ends with the line.
//
//   wide_on(); print_string("Wide to the end of the line\n");
#pragma once

// Sends each byte of the zero-terminated string; a line feed (0Ah) goes out as
// CR LF (0Dh 0Ah). Nothing else is translated and nothing is added.
void print_string(const char* text);

void wide_on();            // 0Eh (SO): double width until the end of the line
void wide_off();           // 14h (DC4)
void double_strike_on();   // 1Bh 47h (ESC "G"); a carriage return does not end it
void double_strike_off();  // 1Bh 48h (ESC "H")
void emphasized_on();      // 1Bh 45h (ESC "E")
void emphasized_off();     // 1Bh 46h (ESC "F")
void printer_bell();       // 07h (BEL): the printer's buzzer
void compressed_on();      // 0Fh (SI); a carriage return does not end it
void compressed_off();     // 12h (DC2)
void form_feed();          // 0Ch (FF): to the top of the next page
void carriage_return();    // 0Dh (CR)
void line_feed();          // 0Ah (LF), alone
void cancel_line();        // 18h (CAN): drops the text not yet printed
void send_escape();        // 1Bh (ESC) alone; the caller completes the sequence
void backspace();          // 08h (BS): back one character position
void horizontal_tab();     // 09h (HT): to the next tab stop
