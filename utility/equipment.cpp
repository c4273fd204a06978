/*
 * Asks the BIOS for the equipment word and splits it into global variables, and separately reads
 * the memory size. The variables change only when decode_equipment runs, so callers run it before
 * reading them.
 */
#include "utility/equipment.h"

#include "pc/pc.h"

std::int16_t equip_diskette = 0;
std::int16_t equip_game = 0;
std::int16_t equip_printers = 0;
std::int16_t equip_serial = 0;
std::int16_t equip_video = 0;
std::int16_t equip_drives = 0;
std::int16_t equip_ram = 0;

namespace {

// Masking before shifting leaves a small number: for the word 0x4061, the printer field is 0x4000
// >> 14, or 1.
std::int16_t field(std::uint16_t word, std::uint16_t mask, int shift) {
    return static_cast<std::int16_t>((word & mask) >> shift);
}

}  // namespace

std::int16_t decode_equipment() {
    pc::Registers in, out;
    pc::int86(0x11, in, out);
    const std::uint16_t word = out.ax.x;
    equip_printers = field(word, 0xC000, 14);
    equip_game = (word & 0x1000) != 0 ? 1 : 0;
    equip_serial = field(word, 0x0E00, 9);
    // The field stores drives minus one: 0x4061 holds 1 here, giving 2. It is at least 1 even when
    // equip_diskette is 0.
    equip_drives = static_cast<std::int16_t>(field(word, 0x00C0, 6) + 1);
    equip_video = field(word, 0x0030, 4);
    equip_ram = static_cast<std::int16_t>(field(word, 0x000C, 2) + 1);
    equip_diskette = static_cast<std::int16_t>(word & 1);
    return static_cast<std::int16_t>(out.carry);
}

std::int16_t read_memory_size() {
    pc::Registers in, out;
    pc::int86(0x12, in, out);
    return static_cast<std::int16_t>(out.ax.x);
}
