#include "devices/video_adapter.h"

#include <cstring>

namespace pc {

VideoAdapter::VideoAdapter(VideoKind kind) : kind_(kind) { reset_palette(); }

void VideoAdapter::clear(std::uint8_t even, std::uint8_t odd) {
    if (even == odd) {
        std::memset(buffer_.data(), even, buffer_size());
        return;
    }
    for (std::size_t i = 0; i < buffer_size(); i += 2) {
        buffer_[i] = even;
        buffer_[i + 1] = odd;
    }
}

void VideoAdapter::reset_palette() {
    for (std::uint8_t i = 0; i < 16; ++i) palette[i] = i;
}

}  // namespace pc
