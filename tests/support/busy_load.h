// busy_load.h - threads that keep the host's processors busy while they
// live, for tests that must hold under a loaded machine.
//
//   const Load load(std::thread::hardware_concurrency());
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Busy threads that keep the host's processors loaded while they live, as
// a loaded test machine does.
class Load {
public:
    explicit Load(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i) {
            busy_.emplace_back([this] {
                volatile std::uint64_t spin = 0;
                while (!stop_) spin = spin + 1;
            });
        }
    }
    ~Load() {
        stop_ = true;
        for (std::thread& thread : busy_) thread.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> busy_;
};
