// video_adapter.h - the colour video adapter: its memory and its registers.
//
// The adapter owns the video buffer seen at segment B800h and the registers
// that decide how the buffer is shown: the mode, the colour-select register
// (port 3D9h) and, on the Tandy 1000, sixteen palette registers. A CGA has
// 16 KB that repeats through the 32 KB window at B8000h-BFFFFh, as on the
// real card; the Tandy 1000 shows 32 KB there. Every address is masked into
// the buffer, so no offset can reach outside it.
//
// Its ports, as the machine's port map hands them over:
//   3D8h  mode select (write only)
//   3D9h  colour select (write only; a word written here sends its high byte to 3DAh)
//   3DAh  status (read), from the beam at the moment of the read (tables/beam.h):
//         bit 0 set while the beam is outside the displayed area (horizontal or
//         vertical retrace, or the border), bit 3 during vertical retrace. The
//         Tandy 1000 gives the same two bits; its bit 4 (the "video dot" of its
//         diagnostics) and the CGA's light pen bits 1 and 2 read 0: no light pen,
//         no diagnostics. Written, 3DAh keeps the byte (on the Tandy 1000 it
//         selects a video array register, which is not modelled).
// Nothing else in the 3D8h-3DAh range answers; a read of 3D8h or 3D9h gives FFh.
#pragma once

#include <array>
#include <cstdint>

#include "pc/launch.h"  // VideoKind

namespace pc {

class VideoAdapter {
public:
    static constexpr std::uint32_t window_base = 0xB8000;
    static constexpr std::uint32_t window_size = 0x8000;
    static constexpr std::size_t max_buffer = 0x8000;

    explicit VideoAdapter(VideoKind kind);

    VideoKind kind() const { return kind_; }
    std::size_t buffer_size() const { return kind_ == VideoKind::cga ? 0x4000 : 0x8000; }

    // Byte of the buffer at an offset into the B800h window (masked, mirrored).
    std::uint8_t read(std::uint32_t offset) const { return buffer_[offset & (buffer_size() - 1)]; }
    void write(std::uint32_t offset, std::uint8_t value) {
        buffer_[offset & (buffer_size() - 1)] = value;
    }
    const std::uint8_t* buffer() const { return buffer_.data(); }
    // The buffer for pc.h's inline video path, which masks every offset as write() does.
    std::uint8_t* buffer_for_fast_path() { return buffer_.data(); }
    void clear(std::uint8_t even, std::uint8_t odd);  // fills the whole buffer

    // Mode as the BIOS set it (the mode register follows from it).
    std::uint8_t mode = 3;

    // Colour-select register, port 3D9h.
    std::uint8_t colour_select = 0x30;

    // Tandy palette registers (colour shown for each 4-bit pixel value).
    std::array<std::uint8_t, 16> palette{};
    void reset_palette();

    // The text page the CRT controller shows (its start address, which the
    // BIOS sets with the active page).
    std::uint8_t display_page = 0;

    // The last bytes written to 3D8h and 3DAh.
    std::uint8_t mode_control = 0;
    std::uint8_t port_3da_last = 0;

    // The adapter's port accesses, at `cycle` of the virtual clock.
    static constexpr std::uint16_t first_port = 0x3D8;
    static constexpr std::uint16_t last_port = 0x3DA;
    void port_out(std::uint16_t port, std::uint8_t value);
    std::uint8_t port_in(std::uint16_t port, std::uint64_t cycle) const;

private:
    VideoKind kind_;
    std::array<std::uint8_t, max_buffer> buffer_{};
};

}  // namespace pc
