/*
 * Searches a loaded store for a pattern: the whole list at once, onward from a focused line, or
 * just its raw bytes as a quick test beforehand. A whole-list search cuts the lines into adjoining
 * ranges, sweeps each on a thread with a result vector of its own, and joins the vectors in range
 * order, so the hits come out in line order without locking. The pattern is shared by the threads,
 * and they are all joined before a function returns, so the store and pattern need to live only as
 * long as the call.
 */
#include "filelist/StoreSearch.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "filelist/LineSweep.h"

namespace nivra {

namespace {

// Below this many lines (or bytes) a thread of its own costs more than it
// saves.
constexpr std::int32_t kLinesPerThread = 65536;
constexpr std::size_t kBytesPerThread = std::size_t{4} << 20;

// The store's records as the sweep's table of lines.
class TStoreLines {
public:
    // Keeps references only, so the store must outlive this object.
    explicit TStoreLines(const TListStore& store) : store_(store), source_(store) {}
    std::int32_t LineCount() const { return store_.LineCount(); }
    std::string_view LineText(std::int32_t n) const { return store_.LineText(n); }
    const char* LineStart(std::int32_t n) const { return store_.LineText(n).data(); }
    TSearchLine Line(std::int32_t n) const { return source_.Line(n); }

private:
    const TListStore& store_;
    TListStoreSource source_;
};

}  // namespace

void FindAllInStore(const TSearchPattern& pattern, int where, const TListStore& store, std::int32_t first,
                    std::int32_t end, std::vector<TSearchHit>& out) {
    SweepLines(pattern, where, TStoreLines(store), first, end, out);
}

TSearchHit FindLineInStore(const TSearchRec& rec, const TListStore& store, std::int32_t focused,
                           TCodePage page) {
    return FindLineInStore(rec, PatternForRec(rec, page), store, focused);
}

TSearchHit FindLineInStore(const TSearchRec& rec, const TSearchPattern& pattern, const TListStore& store,
                           std::int32_t focused) {
    const std::int32_t count = store.LineCount();
    if (rec.direction == TSearchRec::kBackward)
        return FindFrom(pattern, rec.where, TListStoreSource(store), SearchStart(rec, count, focused), false,
                        focused);
    std::vector<TSearchHit> found;
    // The start is raised to 0 in case it comes out negative. Going in steps avoids sweeping the
    // whole list for a near hit: with 100000 lines from 0, the steps are [0, 65536) and [65536,
    // 100000).
    for (std::int32_t from = std::max(SearchStart(rec, count, focused), std::int32_t{0}); from < count;
         from += kLinesPerThread) {
        // The sweep appends, so hits of the previous step have to go first.
        found.clear();
        FindAllInStore(pattern, rec.where, store, from, std::min(count, from + kLinesPerThread), found);
        // Hits come in line order, so the first one off the focused line is the nearest.
        for (const TSearchHit& hit : found)
            if (hit.line != focused) return hit;
        // Past its limits the expression finds nothing more, so further steps would be wasted. The
        // test comes after the hits, so one found before the limit is still returned.
        if (pattern.LimitHit()) break;
    }
    return {};
}

bool BytesHoldMatch(const TSearchPattern& searched, std::string_view bytes, int threads) {
    // An expression may need the line ends and starts it cannot see here:
    // only what it requires is looked for.
    const TSearchPattern* required = searched.Required();
    // With no required text nothing can be ruled out, so true means only that the list has to be
    // searched properly. For an expression, finding the required text proves no match either.
    if (required == nullptr) return true;
    const TSearchPattern& pattern = *required;
    const std::size_t len = pattern.Length();
    if (len == 0 || bytes.size() < len) return false;
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // One part for each full 4 MiB, at least one and at most the thread count: 10 MiB makes two
    // parts.
    const auto parts = static_cast<std::size_t>(std::clamp<std::size_t>(
        bytes.size() / kBytesPerThread, 1, static_cast<std::size_t>(threads > 0 ? threads : machine)));
    // Each part holds the starts of its share; an occurrence reaches at
    // most len - 1 bytes into the next part.
    const std::size_t share = (bytes.size() + parts - 1) / parts;
    std::atomic<bool> found{false};
    auto part = [&](std::size_t k) {
        const std::size_t from = k * share;
        // The bounds test comes before substr, which throws on a start past the end. Parts that
        // begin after a find do nothing; one already scanning is not interrupted.
        if (from >= bytes.size() || found.load()) return;
        // Reads len - 1 bytes beyond the share to catch an occurrence across the border. With a
        // share of 4 and a length of 3, one starting at byte 3 ends at byte 5, the last byte part
        // 0 reads.
        if (pattern.Find(bytes.substr(from, share + len - 1)) > 0) found.store(true);
    };
    std::vector<std::thread> workers;
    for (std::size_t k = 1; k < parts; ++k) workers.emplace_back(part, k);
    part(0);
    for (std::thread& t : workers) t.join();
    return found.load();
}

std::vector<std::pair<std::int32_t, std::int32_t>> SearchRanges(const TListStore& store, int threads) {
    const std::int32_t count = store.LineCount();
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted = threads > 0 ? threads : machine;
    // At least one range, even for an empty list, which gets [0, 0). With 200000 lines and 8
    // threads the division allows 3.
    const auto parts = static_cast<int>(std::clamp<std::int64_t>(count / kLinesPerThread, 1, wanted));
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    // Each end is computed just as the next start, so ranges neither overlap nor leave gaps:
    // 200000 lines in 3 parts split at 66666 and 133333. The product is 64-bit because count * k
    // can exceed 32 bits.
    for (int k = 0; k < parts; ++k)
        ranges.emplace_back(static_cast<std::int32_t>(std::int64_t{count} * k / parts),
                            static_cast<std::int32_t>(std::int64_t{count} * (k + 1) / parts));
    return ranges;
}

void ForEachRange(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges,
                  const std::function<void(std::size_t, std::int32_t, std::int32_t)>& work) {
    std::vector<std::thread> workers;
    // k is captured by value, as the loop goes on changing it while the thread runs. `work` runs
    // on several threads at once and must not throw: an exception leaving a std::thread ends the
    // program.
    for (std::size_t k = 1; k < ranges.size(); ++k)
        workers.emplace_back([&, k] { work(k, ranges[k].first, ranges[k].second); });
    if (!ranges.empty()) work(0, ranges[0].first, ranges[0].second);
    for (std::thread& t : workers) t.join();
}

std::vector<TSearchHit> FindAllInStore(const TSearchPattern& pattern, int where, const TListStore& store,
                                       int threads) {
    const auto ranges = SearchRanges(store, threads);
    std::vector<std::vector<TSearchHit>> found(ranges.size());
    // `found` has its full size before the threads start, and each writes only to its own element.
    ForEachRange(ranges, [&](std::size_t k, std::int32_t first, std::int32_t end) {
        FindAllInStore(pattern, where, store, first, end, found[k]);
    });
    std::vector<TSearchHit> hits;
    for (const auto& part : found) hits.insert(hits.end(), part.begin(), part.end());
    return hits;
}

}  // namespace nivra
