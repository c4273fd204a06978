// sound_file.h - the speaker's whole run as a WAV file.
#pragma once

#include <string>

namespace pc {

class Machine;

// Renders everything the speaker did up to the machine's current time and
// writes it as 16-bit mono PCM. Throws std::runtime_error on a write error.
void write_sound_file(Machine& machine, const std::string& path);

}  // namespace pc
