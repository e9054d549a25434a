#pragma once
// One loaded list compared with the catalog and recorded, on a thread of
// its own, so that opening a list costs the first screen nothing: the owner
// takes the snapshot (CatalogEntries.h) and polls for the marks, which come
// before the record is written, since recording a large list takes longer
// than comparing it.
//
// The store must stay loaded while the job lives; the destructor waits for
// the record to end, so that a list closed at once is still recorded, unless
// Cancel was called (a cancelled record leaves the catalog as it was).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogEntries.h"

namespace nivra {

class TListStore;

class TCatalogJob {
public:
    // Starts at once; `now` is the time the list counts as seen.
    TCatalogJob(const TListStore& store, std::string catalogPath, TEntrySnapshot snapshot, int64_t now,
                TCatalogOptions options = {});
    ~TCatalogJob();
    TCatalogJob(const TCatalogJob&) = delete;
    TCatalogJob& operator=(const TCatalogJob&) = delete;

    // The marks, once: nullopt before they are known, after they were
    // taken, and when the catalog could not say.
    std::optional<TCatalogMarks> TakeMarks();
    // Why the history is unavailable or not recorded ("" while all is
    // well); final once Finished().
    std::string Why() const;
    bool Finished() const { return finished_.load(); }
    // Waits until the job has finished (tests, tools).
    void Wait();
    void Cancel() { cancel_.store(true); }

private:
    void Run(const TListStore& store, std::string path, TEntrySnapshot snapshot, int64_t now,
             TCatalogOptions options);

    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::optional<TCatalogMarks> marks_;
    std::string why_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace nivra

namespace nivra {

// The lists a search went through, recorded as seen on a thread of its
// own once the search is over, so that the search waits for no write. One
// batch at a time: a new one waits for the last; the destructor waits for
// the batch that runs (a program that ends still records what it saw).
class TSearchRecorder {
public:
    TSearchRecorder() = default;
    ~TSearchRecorder();
    TSearchRecorder(const TSearchRecorder&) = delete;
    TSearchRecorder& operator=(const TSearchRecorder&) = delete;

    void Record(std::string catalogPath, std::vector<TCatalogList> lists, int64_t now,
                TCatalogOptions options = {});
    // Waits for the batch that runs (tests, tools); its outcome: "" when
    // every list was recorded, else why not.
    std::string Wait();

private:
    std::thread thread_;
    std::string why_;
};

// The program's recorder for its searches.
TSearchRecorder& SearchRecorder();

}  // namespace nivra
