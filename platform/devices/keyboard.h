// keyboard.h - the keyboard buffer the BIOS reads keys from.
//
// Key words are the BIOS's: scan code in the high byte, character code in the
// low byte. The frontend pushes keys (scripted or real); interrupt 16h takes them.
#pragma once

#include <cstdint>
#include <deque>

namespace pc {

class Keyboard {
public:
    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }
    void push(std::uint16_t key) { queue_.push_back(key); }
    std::uint16_t front() const { return queue_.front(); }
    std::uint16_t pop() {
        const std::uint16_t key = queue_.front();
        queue_.pop_front();
        return key;
    }

private:
    std::deque<std::uint16_t> queue_;
};

}  // namespace pc
