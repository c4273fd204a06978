// capture.h - the capture variant of the DOS platform, for checks against
// the virtual PC (built with TALVANE_DOS_CAPTURE=1).
//
// It does what the virtual PC's headless frontend does, with files in the
// current directory: at each key wait with an empty keyboard buffer it writes
// the video memory (16 KB, 32 KB on the Tandy 1000) to NNN.BIN and answers
// Enter (also to DOS's own reads, typed into the BIOS's buffer); a program polling an empty keyboard gets Enter after 18 ticks, with
// a snapshot; before a mode set that would clear a changed screen showing
// something the last mode set did not leave, and at the end (a return,
// exit() or int 21h AH=4Ch), it writes one more. CAPTURE.TXT lists each snapshot's reason ("001 key"),
// CONSOLE.TXT holds every byte sent through DOS character output, and
// PRINTER.BIN every byte sent through the printer BIOS (answered as a ready
// printer; PRN and LPT1 are device names on DOS), EXIT.TXT the exit status. ROMFONT.BIN is the
// machine's own 8 x 8 font (F000:FA6Eh and the interrupt 1Fh table) and
// GLYPHS.BIN the virtual PC's, which the capture points interrupts 43h and
// 1Fh at so that BIOS text in graphics modes is drawn from the same glyphs.
// It starts the program on a screen cleared by setting the mode again, as
// the virtual PC starts it on an empty one. MACHINE.TXT holds the equipment word, memory size and model byte the
// program met ("d426 640 fc"), for a run on the virtual PC told the same.
#pragma once

#include <cstdint>

#include "pc/launch.h"
#include "pc/pc.h"

namespace pc::dos {

// False (after a message) when DOS gave the program too little memory.
bool capture_begin(const ProgramInfo& program);
// The files of the run; EXIT.TXT holds the status it ends with (0 for a
// return, AL of int 21h AH=4Ch, the status of exit()).
void capture_end(std::uint8_t exit_status = 0);

void captured_interrupt(std::uint8_t number, const Registers& in, Registers& out);
void port_written(std::uint16_t port, std::uint8_t value);

}  // namespace pc::dos
