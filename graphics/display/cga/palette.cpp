#include "palette.h"

#include "graphics/display/video_services.h"
#include "pc/pc.h"

void set_palette(std::int16_t colour_set, std::int16_t mode, std::int16_t background) {
    set_video_mode(mode);
    if (colour_set >= 0 && colour_set <= 3) {
        // The high byte goes to 3DAh; it is 0 for backgrounds 0 to 15.
        pc::outpw(0x3D9, static_cast<std::uint16_t>(background + 16 * colour_set));
    }
}
