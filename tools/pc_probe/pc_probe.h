// pc_probe.h - a program that shows, through pc.h alone, what the PC underneath does.
#pragma once

// Prints what it finds on the console: the ROM's character set, the BIOS data
// area, the colour-select shadow, the dot services, the machine's identity;
// and plays a pitch check on the speaker for sound.wav.
void pc_probe_main();
