/*
 * Workers and a caller waiting in WaitFor draw piece numbers from one shared counter; finished
 * pieces are flagged under a mutex, which also publishes their results.
 */
#include "filelist/PieceRun.h"

#include <algorithm>
#include <system_error>

namespace nivra {

TPieceRun::TPieceRun(int count, int threads, std::function<void(int)> work)
    : count_(std::max(count, 0)), work_(std::move(work)), done_(static_cast<std::size_t>(count_), 0) {
    // The caller is one of the threads: 4 threads for 3 pieces start 2 workers, and a count of 0
    // starts none.
    const int extra = std::min(threads, count_) - 1;
    for (int i = 0; i < extra; ++i) {
        try {
            workers_.emplace_back([this] { Worker(); });
        } catch (const std::system_error&) {
            break;  // the caller and the workers started so far do the rest
        }
    }
}

TPieceRun::~TPieceRun() {
    // Workers leave only when the counter is used up, so with workers running this waits for all
    // remaining pieces.
    for (std::thread& t : workers_) t.join();
}

bool TPieceRun::RunNext() {
    const int piece = next_.fetch_add(1, std::memory_order_relaxed);
    if (piece >= count_) return false;
    work_(piece);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_[static_cast<std::size_t>(piece)] = 1;
    }
    doneCv_.notify_all();
    return true;
}

void TPieceRun::Worker() {
    while (RunNext()) {
    }
}

void TPieceRun::WaitFor(int piece) {
    const auto at = static_cast<std::size_t>(piece);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (done_[at]) return;
        }
        // False means every piece is claimed, so the wanted one is done or running elsewhere and
        // the wait below ends.
        if (!RunNext()) break;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    doneCv_.wait(lock, [&] { return done_[at] != 0; });
}

int ThreadsFor(std::size_t bytes, std::size_t minParallel, int maxThreads) {
    if (bytes < minParallel) return 1;
    const int have = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when unknown, which becomes 1 here.
    return std::clamp(have, 1, std::max(maxThreads, 1));
}

}  // namespace nivra
