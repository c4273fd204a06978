/*
 * Shares the numbered parts of one job between the calling thread and helper threads. run()
 * publishes the task and its counters under the mutex and wakes the helpers, then caller and
 * helpers claim part numbers in take_parts() until none is left. The mutex is released while a
 * part runs, so parts overlap.
 */
#include "frontends/capture/workers.h"

#include <algorithm>
#include <system_error>

namespace pc {

Workers::Workers(unsigned threads) {
    try {
        for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { help(); });
    } catch (const std::system_error&) {
        // No more threads to be had: those started help.
    }
}

unsigned Workers::for_parts(unsigned parts) {
    // The count is 0 when the host cannot tell; testing it first keeps cores - 1 from wrapping
    // round. With 8 cores, 4 parts give min(7, 3) = 3.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::min(cores > 1 ? cores - 1 : 0u, parts > 1 ? parts - 1 : 0u);
}

Workers::~Workers() {
    wind_down();
    for (std::thread& thread : threads_) thread.join();
}

void Workers::wind_down() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
}

void Workers::run(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = finished_ = 0;
    failures_.assign(count, nullptr);
    if (!ending_ && count > 1) wake_.notify_all();
    take_parts(lock);
    // Helpers may still be inside parts they claimed, and they use the caller's task, so run()
    // must not return before those end.
    done_.wait(lock, [&] { return finished_ == count_; });
    task_ = nullptr;
    for (const std::exception_ptr& failure : failures_) {
        if (failure) std::rethrow_exception(failure);
    }
}

void Workers::take_parts(std::unique_lock<std::mutex>& lock) {
    while (task_ && next_ < count_) {
        const std::size_t part = next_++;
        const std::function<void(std::size_t)>& task = *task_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            task(part);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failures_[part] = failure;
        if (++finished_ == count_) done_.notify_all();
    }
}

void Workers::help() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return ending_ || (task_ && next_ < count_); });
        if (ending_) return;
        take_parts(lock);
    }
}

}  // namespace pc
