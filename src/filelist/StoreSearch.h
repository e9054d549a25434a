#pragma once
// A loaded TListStore as the search model's line source (Search.h), and
// the search of a whole store for every hit at once.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "filelist/ListStore.h"
#include "filelist/Search.h"

namespace nivra {

class TListStoreSource : public TSearchSource {
public:
    explicit TListStoreSource(const TListStore& store) : store_(store) {}
    std::int32_t LineCount() const override { return store_.LineCount(); }
    TSearchLine Line(std::int32_t n) const override {
        const TLineRec r = store_.GetLineRec(n);
        return TSearchLine{store_.LineText(n), r.TypeFlags, r.SizeCol};
    }

private:
    const TListStore& store_;
};

// Every line of [first, end) at which a forward search (FindFrom, with
// the same pattern and `where`) stops, one after another, in line order,
// appended to `out`. The list's bytes are scanned for candidates in one
// sweep and only lines holding one are looked at as lines, so a search
// costs about what reading the list does.
void FindAllInStore(const TSearchPattern& pattern, int where, const TListStore& store, std::int32_t first,
                    std::int32_t end, std::vector<TSearchHit>& out);

// Whether the pattern occurs anywhere in `bytes` taken as one text (line
// ends and all), on `threads` threads as SearchRanges counts them. A list
// whose bytes hold no occurrence has no hit, whatever its lines are: such a
// list need not be loaded to be searched.
bool BytesHoldMatch(const TSearchPattern& pattern, std::string_view bytes, int threads = 1);

// FindLine (Search.h) over a store: forward by the sweep of
// FindAllInStore, a step of lines at a time until the first hit; backward
// line by line.
TSearchHit FindLineInStore(const TSearchRec& rec, const TListStore& store, std::int32_t focused,
                           TCodePage page = TCodePage::Cp866);
// The same with the record's pattern made already (PatternForRec), so the
// caller can ask it afterwards whether it ran into its limits.
TSearchHit FindLineInStore(const TSearchRec& rec, const TSearchPattern& pattern, const TListStore& store,
                           std::int32_t focused);

// The line ranges [first, end) a whole-list search of `threads` threads
// (0: as many as the machine has, 1: the caller's alone) shares out, in
// order; small lists get one.
std::vector<std::pair<std::int32_t, std::int32_t>> SearchRanges(const TListStore& store, int threads);

// Runs work(k, first, end) for each of the ranges, all but the first on
// threads of their own, and returns when all are done.
void ForEachRange(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges,
                  const std::function<void(std::size_t, std::int32_t, std::int32_t)>& work);

// The same over the whole list, on SearchRanges(store, threads); the hits
// are the same whatever the number.
std::vector<TSearchHit> FindAllInStore(const TSearchPattern& pattern, int where, const TListStore& store,
                                       int threads);

}  // namespace nivra
