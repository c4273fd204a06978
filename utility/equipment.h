// equipment.h - the equipment word decoded into counts and flags, and the memory size.
//
// The seven equipment variables are zero until decode_equipment runs; after
// it they hold what it found. Both operations go through the general
// software-interrupt service.
//
//   decode_equipment();
//   if (equip_printers > 0) ...
#pragma once

#include <cstdint>

extern std::int16_t equip_diskette;  // bit 0: 1 if diskette drives are installed
extern std::int16_t equip_game;      // bit 12: 1 if a game adapter is fitted
extern std::int16_t equip_printers;  // bits 14-15: printers, 0 to 3
extern std::int16_t equip_serial;    // bits 9-11: serial ports, 0 to 7
extern std::int16_t equip_video;     // bits 4-5: initial video mode, 0 to 3
extern std::int16_t equip_drives;    // bits 6-7, plus 1: diskette drives, 1 to 4
extern std::int16_t equip_ram;       // bits 2-3, plus 1: system-board memory banks, 1 to 4

// Reads the equipment word (int 11h) into the seven variables; returns the carry.
std::int16_t decode_equipment();

// The memory size in kilobytes (int 12h): the AX the BIOS returns.
std::int16_t read_memory_size();
