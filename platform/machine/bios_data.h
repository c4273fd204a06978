// bios_data.h - the BIOS data area at segment 40h, where the BIOS keeps its state.
//
//   BiosData& bios = machine.bios_data;
//   bios.set_cursor(0, 12, 34);          // what int 10h AH=02h stores at 40:50
//   std::uint16_t kb = bios.word(bios_data::memory_size);
//
// The state lives in the machine's RAM at 400h-4FFh, as on the PC, so a
// program may read it or poke it with ordinary memory accesses and the BIOS
// services then act on what it poked. This is a view of those bytes with the
// PC's layout; it holds nothing of its own.
#pragma once

#include <cstdint>

#include "machine/machine_memory.h"

namespace pc {

namespace bios_data {
// Offsets into segment 40h.
inline constexpr std::uint16_t serial_ports = 0x00;      // 4 words: I/O base of COM1-COM4, 0 when absent
inline constexpr std::uint16_t printer_ports = 0x08;     // 4 words: I/O base of LPT1-LPT4, 0 when absent
inline constexpr std::uint16_t equipment = 0x10;         // word: what int 11h returns
inline constexpr std::uint16_t memory_size = 0x13;       // word: KB, what int 12h returns
inline constexpr std::uint16_t keyboard_flags = 0x17;    // 2 bytes: shift states
inline constexpr std::uint16_t key_head = 0x1A;          // word: offset of the next key to read
inline constexpr std::uint16_t key_tail = 0x1C;          // word: offset of the next free slot
inline constexpr std::uint16_t key_buffer = 0x1E;        // 16 words, the ring of key words
inline constexpr std::uint16_t key_buffer_end = 0x3E;
inline constexpr std::uint16_t video_mode = 0x49;        // byte
inline constexpr std::uint16_t columns = 0x4A;           // word
inline constexpr std::uint16_t page_size = 0x4C;         // word: bytes of one display page
inline constexpr std::uint16_t page_start = 0x4E;        // word: offset of the active page
inline constexpr std::uint16_t cursor_positions = 0x50;  // 8 words: column in the low byte, row in the high
inline constexpr std::uint16_t cursor_shape = 0x60;      // word: end line in the low byte, start line in the high
inline constexpr std::uint16_t active_page = 0x62;       // byte
inline constexpr std::uint16_t crt_port = 0x63;          // word: the CRT controller's index port, 3D4h
inline constexpr std::uint16_t mode_select = 0x65;       // byte: last value written to port 3D8h
inline constexpr std::uint16_t colour_select = 0x66;     // byte: last value written to port 3D9h
inline constexpr std::uint16_t tick_count = 0x6C;        // dword: timer ticks since midnight
inline constexpr std::uint16_t midnight_passed = 0x70;   // byte: set when the count wraps at midnight
inline constexpr std::uint16_t printer_timeouts = 0x78;  // 4 bytes
inline constexpr std::uint16_t serial_timeouts = 0x7C;   // 4 bytes

inline constexpr std::uint32_t base = 0x400;
inline constexpr std::uint32_t size = 0x100;
}  // namespace bios_data

class BiosData {
public:
    // `memory` is the machine's whole RAM and ROM; only its bytes 400h-4FFh are
    // used (a word at offset FFh reaches 500h, as on the PC).
    explicit BiosData(MachineMemory& memory) : memory_(memory) {}

    std::uint8_t byte(std::uint16_t offset) const { return memory_[address(offset)]; }
    void set_byte(std::uint16_t offset, std::uint8_t value) { memory_[address(offset)] = value; }
    std::uint16_t word(std::uint16_t offset) const {
        return static_cast<std::uint16_t>(byte(offset) | (byte(static_cast<std::uint16_t>(offset + 1)) << 8));
    }
    void set_word(std::uint16_t offset, std::uint16_t value) {
        set_byte(offset, static_cast<std::uint8_t>(value & 0xFF));
        set_byte(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
    }

    // The video state, as int 10h keeps it.
    std::uint8_t video_mode() const { return byte(bios_data::video_mode); }
    std::uint8_t active_page() const { return byte(bios_data::active_page); }
    std::uint8_t cursor_row(std::uint8_t page) const { return byte(cursor_offset(page) + 1u); }
    std::uint8_t cursor_column(std::uint8_t page) const { return byte(cursor_offset(page)); }
    void set_cursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
        set_byte(cursor_offset(page), column);
        set_byte(static_cast<std::uint16_t>(cursor_offset(page) + 1), row);
    }
    std::uint8_t cursor_start() const { return byte(bios_data::cursor_shape + 1u); }
    std::uint8_t cursor_end() const { return byte(bios_data::cursor_shape); }

private:
    static std::uint16_t cursor_offset(std::uint8_t page) {
        return static_cast<std::uint16_t>(bios_data::cursor_positions + (page & 7) * 2);
    }
    static std::uint32_t address(std::uint16_t offset) { return bios_data::base + offset; }

    MachineMemory& memory_;
};

}  // namespace pc
