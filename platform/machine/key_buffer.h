// key_buffer.h - the BIOS keyboard buffer at 40:1Ah-3Dh.
//
// Key words are the BIOS's: scan code in the high byte, character code in the
// low byte. The frontend types keys into the buffer (as the keyboard
// interrupt does on the PC); interrupt 16h and DOS take them out. The buffer
// is the ring of 16 words at 40:1Eh with its head and tail offsets at 40:1Ah
// and 40:1Ch, so a program may read or poke it directly. One slot always
// stays free: 15 keys fit, and a key typed into a full buffer is lost.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/bios_data.h"

namespace pc {

class KeyBuffer {
public:
    // The keys that fit: one slot of the 16 always stays free.
    static constexpr std::size_t capacity = 15;

    explicit KeyBuffer(BiosData& bios) : bios_(bios) {}

    bool empty() const { return head() == tail(); }

    // Keys waiting, 0 to 15 (16 when poked pointers never meet).
    std::size_t size() const {
        std::size_t count = 0;
        for (std::uint16_t at = head(); at != tail() && count <= capacity; at = next(at)) ++count;
        return count;
    }

    // Types a key; false when the buffer is full and the key is lost.
    bool push(std::uint16_t key) {
        const std::uint16_t after = next(tail());
        if (after == head()) return false;
        bios_.set_word(tail(), key);
        bios_.set_word(bios_data::key_tail, after);
        return true;
    }

    std::uint16_t front() const { return bios_.word(head()); }

    std::uint16_t pop() {
        const std::uint16_t key = front();
        bios_.set_word(bios_data::key_head, next(head()));
        return key;
    }

private:
    // The BIOS steps its pointers by a word and wraps only at the buffer's
    // end; pointers poked elsewhere step on through segment 40h as on the PC.
    static std::uint16_t next(std::uint16_t at) {
        const auto after = static_cast<std::uint16_t>(at + 2);
        return after == bios_data::key_buffer_end ? bios_data::key_buffer : after;
    }
    std::uint16_t head() const { return bios_.word(bios_data::key_head); }
    std::uint16_t tail() const { return bios_.word(bios_data::key_tail); }

    BiosData& bios_;
};

}  // namespace pc
