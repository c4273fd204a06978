/*
 * Looks up a BIOS mode number in one switch and fills in its geometry, accepting modes 0 to 6 on
 * each adapter and mode 9 on the Tandy alone.
 */
#include "tables/video_modes.h"

namespace pc {

bool mode_info(VideoKind adapter, std::uint8_t mode, ModeInfo& info) {
    switch (mode) {
        case 0:
        case 1: info = {ModeKind::text, 40, 0x800, 8}; return true;
        case 2:
        case 3: info = {ModeKind::text, 80, 0x1000, 4}; return true;
        case 4:
        case 5: info = {ModeKind::graphics_4_colour, 40, 0x4000, 1}; return true;
        case 6: info = {ModeKind::graphics_2_colour, 80, 0x4000, 1}; return true;
        case 9:
            // Tested before the assignment, so a refused mode leaves info untouched.
            if (adapter != VideoKind::tandy) return false;
            info = {ModeKind::graphics_16_colour, 40, 0x8000, 1};
            return true;
        default: return false;
    }
}

}  // namespace pc
