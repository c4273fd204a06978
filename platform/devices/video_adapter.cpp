/*
 * Port writes are only stored in public fields, while a status read is worked out afresh from the
 * cycle passed in.
 */
#include "devices/video_adapter.h"

#include <algorithm>
#include <cstring>

#include "tables/beam.h"

namespace pc {

// The palette member starts as all zeros, which would map every pixel value to colour 0 without
// this reset.
VideoAdapter::VideoAdapter(VideoKind kind) : kind_(kind) { reset_palette(); }

void VideoAdapter::clear(std::uint8_t even, std::uint8_t odd) {
    if (even == odd) {
        std::memset(buffer_.data(), even, buffer_size());
        return;
    }
    // The pair, then the filled part copied onto the rest, doubling.
    buffer_[0] = even;
    buffer_[1] = odd;
    for (std::size_t filled = 2; filled < buffer_size(); filled *= 2) {
        // Source and target never overlap, as memcpy requires; 16 KB takes 13 copies, the last of
        // 8 KB.
        std::memcpy(buffer_.data() + filled, buffer_.data(), std::min(filled, buffer_size() - filled));
    }
}

void VideoAdapter::reset_palette() {
    for (std::uint8_t i = 0; i < 16; ++i) palette[i] = i;
}

void VideoAdapter::port_out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
        // Storing this byte leaves `mode` as it was.
        case 0x3D8: mode_control = value; break;
        case 0x3D9: colour_select = value; break;
        case 0x3DA: port_3da_last = value; break;
        default: break;
    }
}

std::uint8_t VideoAdapter::port_in(std::uint16_t port, std::uint64_t cycle) const {
    if (port != 0x3DA) return 0xFF;  // 3D8h and 3D9h are write-only: nothing drives the bus
    const BeamPosition beam = beam_at(cycle);
    constexpr std::uint8_t outside_display = 0x01, vertical_retrace = 0x08;
    // Outside the display but not in vertical retrace gives 01h; both together give 09h.
    return static_cast<std::uint8_t>((beam.displaying ? 0 : outside_display) |
                                     (beam.vertical_retrace ? vertical_retrace : 0));
}

}  // namespace pc
