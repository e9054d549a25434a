/*
 * Runs catalog work on background threads. A TCatalogJob reads the entries of one list, compares
 * them, publishes the marks under its mutex and then records the list; its owner polls with
 * TakeMarks and Finished. TSearchRecorder records a batch of lists and has no mutex: its thread
 * owns why_ until it is joined, so its owner must call Record and Wait from one thread at a time.
 */
#include "catalog/CatalogJob.h"

#include <utility>

#include "filelist/ListStore.h"

namespace nivra {

TCatalogJob::TCatalogJob(const TListStore& store, std::string catalogPath, TEntrySnapshot snapshot,
                         int64_t now, TCatalogOptions options) {
    // The store goes by reference and must outlive the thread; the path and snapshot are moved
    // into it.
    thread_ = std::thread(&TCatalogJob::Run, this, std::cref(store), std::move(catalogPath),
                          std::move(snapshot), now, options);
}

TCatalogJob::~TCatalogJob() {
    if (thread_.joinable()) thread_.join();
}

void TCatalogJob::Run(const TListStore& store, std::string path, TEntrySnapshot snapshot, int64_t now,
                      TCatalogOptions options) {
    const TCatalogList list = ReadEntries(store, snapshot);
    std::unique_ptr<TCatalog> catalog = TCatalog::Open(path, options);
    auto finish = [&](const std::string& why) {
        // The flag is set under the mutex so that Wait cannot miss the notification between its
        // test and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        why_ = why;
        finished_.store(true);
        done_.notify_all();
    };
    if (!catalog->Usable()) return finish(catalog->Why());
    std::optional<TCatalogMarks> marks = catalog->Compare(list);
    if (!marks) return finish(catalog->Why());
    {
        // Published before Record starts, so TakeMarks can hand them out while the write still
        // runs.
        std::lock_guard<std::mutex> lock(mutex_);
        marks_ = std::move(marks);
        if (catalog->ReadOnly()) why_ = catalog->Why();
    }
    if (catalog->ReadOnly() || cancel_.load()) return finish(catalog->Why());
    const bool recorded = catalog->Record(list, now, &cancel_);
    // A cancelled record is no failure and leaves the reason empty.
    finish(recorded || cancel_.load() ? std::string() : catalog->Why());
}

std::optional<TCatalogMarks> TCatalogJob::TakeMarks() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<TCatalogMarks> out = std::move(marks_);
    // A moved-from optional still holds a value; without the reset a second call would return an
    // emptied one.
    marks_.reset();
    return out;
}

std::string TCatalogJob::Why() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return why_;
}

void TCatalogJob::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.load(); });
}

}  // namespace nivra

namespace nivra {

TSearchRecorder::~TSearchRecorder() { Wait(); }

void TSearchRecorder::Record(std::string catalogPath, std::vector<TCatalogList> lists, int64_t now,
                             TCatalogOptions options) {
    // Joins the last batch before why_ and thread_ are reused; assigning to a joinable std::thread
    // would end the program.
    Wait();
    if (lists.empty()) return;
    thread_ = std::thread([this, path = std::move(catalogPath), lists = std::move(lists), now, options] {
        std::unique_ptr<TCatalog> catalog = TCatalog::Open(path, options);
        if (!catalog->Usable() || catalog->ReadOnly()) {
            why_ = catalog->Why();
            return;
        }
        // A list that fails does not stop the rest; the first reason is the one kept.
        for (const TCatalogList& list : lists)
            if (!catalog->Record(list, now) && why_.empty()) why_ = catalog->Why();
    });
}

std::string TSearchRecorder::Wait() {
    if (thread_.joinable()) thread_.join();
    return std::exchange(why_, {});
}

TSearchRecorder& SearchRecorder() {
    static TSearchRecorder recorder;
    return recorder;
}

}  // namespace nivra
