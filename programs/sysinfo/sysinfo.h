// sysinfo.h - shows the equipment word, the memory size and the machine's model code.
#pragma once

// The program's DOS entry point.
void sysinfo_main();
