// workers.h - a few threads kept for work done in parts side by side.
//
//   Workers workers(3);                                   // the threads start now
//   workers.run(parts, [&](std::size_t part) { ... });   // returns when every part is done
//
// The threads start when the workers are made, not when work comes: while
// another thread loads a shared library, starting a thread waits for the
// dynamic loader (milliseconds, as qpdf loads), so the threads a printout
// packs its pages on are started before qpdf starts loading.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pc {

class Workers {
public:
    // `threads` helpers (as many as can be had; none: all work is done by run's caller).
    explicit Workers(unsigned threads);
    ~Workers();  // waits for the helpers to end
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs task(0) to task(count - 1), on the calling thread and the helpers
    // as they are free, and returns when all are done; then throws the
    // failure of the first part that failed. One run at a time.
    void run(std::size_t count, const std::function<void(std::size_t)>& task);

    // The helpers end as soon as they are idle; a later run is done by its caller alone.
    void wind_down();

    // Helpers worth having for work in up to `parts` parts: one fewer than
    // the host's cores, at most parts - 1.
    static unsigned for_parts(unsigned parts);

private:
    void help();
    // Takes and runs parts of the current run until none is left; `lock` is held between parts.
    void take_parts(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;  // parts to take, or the helpers are to end
    std::condition_variable done_;  // a part was finished
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0, next_ = 0, finished_ = 0;
    std::vector<std::exception_ptr> failures_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace pc
