#pragma once
// Work split into numbered pieces, run on several threads, taken over by
// the calling thread in order.
//
// The caller asks for the pieces in increasing order through WaitFor; while
// the piece it wants is not done it runs unclaimed pieces itself, so with a
// single thread every piece runs on the caller, in order, inside WaitFor.
// Pieces are claimed in increasing order, which keeps the workers just ahead
// of the caller. Everything the caller reads of a piece after WaitFor sees
// what the piece's work wrote.
//
// `work` must not throw and must touch only its own piece's data.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nivra {

class TPieceRun {
public:
    // `threads` counts the caller; extra threads that cannot be started
    // leave their share to the others.
    TPieceRun(int count, int threads, std::function<void(int)> work);
    ~TPieceRun();
    TPieceRun(const TPieceRun&) = delete;
    TPieceRun& operator=(const TPieceRun&) = delete;

    void WaitFor(int piece);

private:
    bool RunNext();
    void Worker();

    int count_;
    std::function<void(int)> work_;
    std::atomic<int> next_{0};
    std::mutex mutex_;
    std::condition_variable doneCv_;
    std::vector<char> done_;  // guarded by mutex_
    std::vector<std::thread> workers_;
};

// Threads worth using for `bytes` of work: one below `minParallel` bytes,
// otherwise as many as the machine has, up to `maxThreads`.
int ThreadsFor(std::size_t bytes, std::size_t minParallel, int maxThreads);

}  // namespace nivra
