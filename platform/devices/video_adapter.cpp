/*
 * Fills the adapter's video memory with a repeating pair of bytes and puts its palette back to the
 * identity.
 */
#include "devices/video_adapter.h"

#include <algorithm>
#include <cstring>

namespace pc {

VideoAdapter::VideoAdapter(VideoKind kind) : kind_(kind) { reset_palette(); }

void VideoAdapter::clear(std::uint8_t even, std::uint8_t odd) {
    if (even == odd) {
        std::memset(buffer_.data(), even, buffer_size());
        return;
    }
    // The pair, then the filled part copied onto the rest, doubling.
    buffer_[0] = even;
    buffer_[1] = odd;
    // Source and target never overlap, as at most `filled` bytes are copied; 16 KB takes 13
    // copies.
    for (std::size_t filled = 2; filled < buffer_size(); filled *= 2) {
        std::memcpy(buffer_.data() + filled, buffer_.data(), std::min(filled, buffer_size() - filled));
    }
}

void VideoAdapter::reset_palette() {
    for (std::uint8_t i = 0; i < 16; ++i) palette[i] = i;
}

}  // namespace pc
