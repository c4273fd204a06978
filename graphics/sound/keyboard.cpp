/*
 * Passes AH = 0 to interrupt 16h and returns AX unsplit.
 */
#include "graphics/sound/keyboard.h"

#include "pc/pc.h"

std::uint16_t get_key() {
    pc::Registers in, out;
    in.ax.set_h(0x00);
    pc::int86(0x16, in, out);
    return out.ax.x;
}
