#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"

// The same bounds on both surfaces: 320 x 200.
void clip_plot(std::int16_t row, std::int16_t column) {
    if (column >= 0 && column <= 319 && row >= 0 && row <= 199) write_pixel(row, column);
}
