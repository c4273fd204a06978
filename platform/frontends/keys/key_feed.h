// key_feed.h - the keys a live frontend (the window, the web page) hands the program.
//
// First the scripted keys of --keys, one per wait for a key; then the keys a
// person types. Typed keys are held until the program next meets the
// frontend and then go into the keyboard buffer as far as it has room: a key
// beyond its 15 is lost, as on the PC.
//
//   KeyFeed feed(options.keys);
//   feed.typed(word);                        // a key press
//   feed.deliver_typed(machine.keyboard);    // where the program meets the frontend
//   if (!feed.deliver_scripted(machine.keyboard)) { /* wait until feed.any_typed() */ }
//
// Not thread-safe: a frontend whose keys arrive on another thread guards the
// typed keys (typed, any_typed, deliver_typed) with its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "machine/key_buffer.h"

namespace pc {

class KeyFeed {
public:
    explicit KeyFeed(std::vector<std::uint16_t> scripted = {}) : scripted_(std::move(scripted)) {}

    // A key typed; dropped when a buffer's worth is already waiting.
    void typed(std::uint16_t word) {
        if (typed_.size() < KeyBuffer::capacity) typed_.push_back(word);
    }
    bool any_typed() const { return !typed_.empty(); }

    // Moves the typed keys into the keyboard buffer; those it has no room for are lost.
    void deliver_typed(KeyBuffer& keyboard) {
        for (; !typed_.empty(); typed_.pop_front()) {
            if (keyboard.size() < KeyBuffer::capacity) keyboard.push(typed_.front());
        }
    }

    // Presses the next scripted key; false when they are all used.
    bool deliver_scripted(KeyBuffer& keyboard) {
        if (next_ >= scripted_.size()) return false;
        keyboard.push(scripted_[next_++]);
        return true;
    }

private:
    std::vector<std::uint16_t> scripted_;
    std::size_t next_ = 0;
    std::deque<std::uint16_t> typed_;
};

}  // namespace pc
