/*
 * Catches the stop signals in a handler that touches only lock-free atomics and asks the machine
 * to stop. The number of the first signal and the time it came decide what a later one does. The
 * handler and program_ended() both set cutting_signal, which cutting() turns into a name.
 */
#include "frontends/launch/stop_signals.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdint>

#include "machine/machine.h"

namespace pc::StopSignals {

namespace {

constexpr int caught[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler: lock-free atomics only.
std::atomic<int> first_signal{0};
std::atomic<std::int64_t> first_at{0};  // CLOCK_MONOTONIC, nanoseconds
std::atomic<int> cutting_signal{0};
std::atomic<bool> ended{false};
static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

std::int64_t now_ns() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

extern "C" void on_stop_signal(int signal_number) {
    const std::int64_t now = now_ns();
    int none = 0;
    // Only the exchange that finds 0 wins, so one signal becomes the first. The exit status
    // follows the shell's custom: SIGINT, 2, gives 130 and SIGTERM, 15, gives 143.
    if (first_signal.compare_exchange_strong(none, signal_number)) {
        first_at.store(now);
        Machine::request_stop(128 + signal_number);
        if (ended.load()) cutting_signal.store(signal_number);
        return;
    }
    if (static_cast<double>(now - first_at.load()) >= grace_seconds * 1e9) {
        int not_yet = 0;
        cutting_signal.compare_exchange_strong(not_yet, signal_number);
    }
}

}  // namespace

void catch_them() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // Blocks all three while the handler runs, so one cannot interrupt another's handling on the
    // same thread.
    for (const int signal_number : caught) sigaddset(&action.sa_mask, signal_number);
    action.sa_flags = SA_RESTART;
    for (const int signal_number : caught) sigaction(signal_number, &action, nullptr);
}

void program_ended() {
    // Set before first_signal is read, while the handler writes first_signal before it reads
    // ended: whichever comes second sees the other, and no signal slips between.
    ended.store(true);
    // A signal that came just before still cuts what is left.
    const int earlier = first_signal.load();
    if (earlier != 0) {
        int not_yet = 0;
        cutting_signal.compare_exchange_strong(not_yet, earlier);
    }
}

int first() { return first_signal.load(); }

const char* cutting() { return name(cutting_signal.load()); }

const char* name(int signal_number) {
    switch (signal_number) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return nullptr;
    }
}

}  // namespace pc::StopSignals
