/*
 * Renders a screen to a PNG, either directly or through a queue served by worker threads. encode
 * copies the adapter into a job at the back of jobs_; workers take jobs from the front in order
 * and mark them done, and encode and finish remove the done ones and throw their failures. The
 * queue, next_unstarted_ and closing_ are shared under mutex_, which is released while a picture
 * is written.
 */
#include "frontends/capture/screen_png.h"

#include <algorithm>
#include <stdexcept>

#include "devices/display.h"
#include "frontends/capture/png_writer.h"

namespace pc {

void write_screen_png(const std::string& path, const VideoAdapter& video, std::uint8_t active_page) {
    const IndexedFrame frame = render_screen_indices(video, active_page);
    write_palette_png(path, Frame::width, Frame::height, frame.rows.data(), rgbi_colours, 16);
}

void write_monitor_png(const std::string& path, const VideoAdapter& video, std::uint8_t active_page,
                       Monitor monitor) {
    if (monitor == Monitor::rgb) return write_screen_png(path, video, active_page);
    const Frame frame = render_monitor(video, active_page, monitor);
    write_png(path, Frame::width, Frame::height, frame.pixels);
}

unsigned ScreenEncoder::default_workers() {
    // A screen takes a millisecond or two; more threads than this only wait.
    const unsigned cores = std::thread::hardware_concurrency();
    // 8 cores give 3 workers, 2 give 1; a single core, or 0 for an unknown number, gives none, and
    // encode then writes each screen itself.
    return std::clamp(cores > 1 ? cores - 1 : 0u, 0u, 3u);
}

ScreenEncoder::ScreenEncoder(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

ScreenEncoder::~ScreenEncoder() {
    wind_down();
    for (std::thread& thread : threads_) thread.join();
}

void ScreenEncoder::wind_down() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
}

void ScreenEncoder::encode(std::string path, const VideoAdapter& video, std::uint8_t active_page, Monitor monitor) {
    auto job = std::make_unique<Job>(Job{std::move(path), video, active_page, monitor, false, {}});
    Job* queued = job.get();
    bool here = threads_.empty();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // With 4 jobs queued this retires 1, the oldest, to make room. If that throws, the new
        // screen is not queued.
        if (jobs_.size() >= depth) retire(lock, jobs_.size() - depth + 1);
        jobs_.push_back(std::move(job));
        // Wound down with every screen before this one taken: the threads
        // may have ended, so this one is written here. (With one still to
        // take, they are there and take this one too.)
        if (closing_ && next_unstarted_ + 1 == jobs_.size()) here = true;
        // Counts the job as taken, so that no worker writes it too.
        if (here) next_unstarted_ = jobs_.size();
    }
    if (here) {
        run(*queued);
    } else {
        wake_.notify_one();
    }
}

void ScreenEncoder::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    retire(lock, jobs_.size());
}

void ScreenEncoder::retire(std::unique_lock<std::mutex>& lock, std::size_t count) {
    done_.wait(lock, [&] { return std::all_of(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(count),
                                              [](const auto& job) { return job->done; }); });
    std::string failure;
    for (std::size_t i = 0; i < count; ++i) {
        if (failure.empty()) failure = jobs_.front()->failure;
        jobs_.pop_front();
    }
    // The index moves with the queue: 4 becomes 3 when one job leaves the front.
    next_unstarted_ -= std::min(next_unstarted_, count);
    if (!failure.empty()) throw std::runtime_error(failure);
}

void ScreenEncoder::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || next_unstarted_ < jobs_.size(); });
        if (next_unstarted_ >= jobs_.size()) return;  // closing, nothing left
        // The reference outlasts changes to the deque, which holds pointers, and a job is removed
        // only once done.
        Job& job = *jobs_[next_unstarted_++];
        lock.unlock();
        run(job);
        lock.lock();
    }
}

void ScreenEncoder::run(Job& job) {
    std::string failure;
    try {
        write_monitor_png(job.path, job.video, job.page, job.monitor);
    } catch (const std::exception& error) {
        failure = error.what();
        // An empty failure means written, so a failure without a message gets one.
        if (failure.empty()) failure = "cannot write " + job.path;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job.failure = std::move(failure);
        // Once the lock is released the job may be removed, so it is not touched after this.
        job.done = true;
    }
    done_.notify_all();
}

}  // namespace pc
