// base_services.h - the bottom layer of the Talvane #1 library.
//
// Nine operations, each one call of a BIOS or DOS service (get_model_byte
// reads a ROM byte instead). No state and no checking: every result is what
// the service answered.
//
//   printer_out('A');                  // to the first printer; status ignored
//   std::uint16_t word = get_equipment();
#pragma once

#include <cstdint>

// Printer BIOS (int 17h, AH=00h, printer 0) with the low byte of `character`;
// returns the status byte the BIOS hands back, 0 to 255.
std::int16_t printer_out(std::int16_t character);

// Equipment-list BIOS (int 11h): the equipment word, unchanged.
std::uint16_t get_equipment();

// Memory-size BIOS (int 12h): kilobytes, unchanged.
std::uint16_t get_memory_size();

// Keyboard BIOS (int 16h): scan code in the high byte, character code low.
std::uint16_t key_peek();  // AH=01h: the waiting key stays in the buffer
std::uint16_t key_read();  // AH=00h: waits for a key and removes it

// DOS console input without echo (int 21h, AH=08h): 0 to 255. An extended key
// arrives as 0 on one call and its scan code on the next.
std::int16_t read_console_key();

// The machine model byte in ROM at F000:FFFEh.
std::uint8_t get_model_byte();

// Sets the current video mode again (int 10h AH=0Fh, then AH=00h), which
// clears the screen in whatever mode it is in; returns columns * 256 + mode.
std::uint16_t clear_screen();

// Writes BEL through DOS character output (int 21h, AH=02h): the console
// sounds its bell and prints nothing.
void beep();
