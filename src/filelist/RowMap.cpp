#include "filelist/RowMap.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "config/Strings.h"
#include "filelist/AreaTemplate.h"
#include "filelist/FileArea.h"
#include "filelist/LineRec.h"
#include "filelist/ListStore.h"
#include "filelist/MatchMask.h"
#include "filelist/StoreSearch.h"

namespace nivra {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The entry's name as Select by mask compares it: the text before the
// size column, trimmed, upper-cased. The typed mask is cp866: a list in
// another page is compared in the cells its name shows in, and a letter
// cp866 lacks matches only a wildcard.
void UpperName(const TListStore& store, std::int32_t n, TCodePage page, TShownText& cells, std::string& out) {
    std::string_view text = store.LineText(n);
    const std::uint8_t sizeCol = store.GetLineRec(n).SizeCol;
    text = text.substr(0, std::min<std::size_t>(sizeCol > 0 ? sizeCol - 1u : 0u, text.size()));
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (page == TCodePage::Cp866) {
        out.assign(text);
    } else {
        ShowInCells(page, text, cells);
        for (const auto& [at, cp] : cells.wide) cells.cells[static_cast<std::size_t>(at)] = '\0';
        out = cells.cells;
    }
    for (char& c : out) c = UpCaseChar(c);
}

std::uint8_t TypeOf(const TListStore& store, std::int32_t n) {
    return store.LineTypeFlags(n) & kLineTypeMask;
}

// The longest run of the mask without wildcards or blanks, when it is
// ASCII: every name the mask matches holds it (upper-cased, as the mask
// is), and an ASCII text folds alike in every page, so the names that
// hold it are found by the search and only those are matched. Empty:
// every entry is matched.
std::string MaskRun(const std::string& mask) {
    std::string best, run;
    for (std::size_t i = 0; i <= mask.size(); ++i) {
        const char c = i < mask.size() ? mask[i] : '*';
        if (c == '*' || c == '?' || IsBlank(c) || static_cast<unsigned char>(c) >= 0x80) {
            if (run.size() > best.size()) best = run;
            run.clear();
        } else {
            run += c;
        }
    }
    return best;
}

// The entries of [first, end) the query keeps.
void FilterRange(const TListStore& store, const TFilterQuery& query, const TSearchPattern* maskRun,
                 const TEntryFilter& conditions, TCodePage page, std::int32_t first, std::int32_t end,
                 std::vector<std::int32_t>& out) {
    std::vector<std::int32_t> candidates;
    if (query.pattern == nullptr && maskRun != nullptr) {
        // Only names that hold the mask's run can match it.
        std::vector<TSearchHit> hits;
        FindAllInStore(*maskRun, TSearchRec::kNames, store, first, end, hits);
        for (const TSearchHit& hit : hits)
            if (TypeOf(store, hit.line) == ltFileEntry) candidates.push_back(hit.line);
    } else if (query.pattern != nullptr && !query.pattern->Empty()) {
        std::vector<TSearchHit> hits;
        FindAllInStore(*query.pattern, query.where, store, first, end, hits);
        // Hits come in line order: a continuation line's walk back stops
        // at the last hit, whose entry is known, so the walks add up to
        // one pass over the range at most.
        std::int32_t lastLine = -1, lastEntry = -1;
        for (const TSearchHit& hit : hits) {
            std::int32_t n = hit.line;
            std::int32_t entry = -1;
            while (n >= 0) {
                if (n == lastLine) {
                    entry = lastEntry;
                    break;
                }
                const std::uint8_t type = TypeOf(store, n);
                if (type == ltFileEntry) {
                    entry = n;
                    break;
                }
                if (type != ltOther) break;
                --n;
            }
            lastLine = hit.line;
            lastEntry = entry;
            if (entry >= 0 && (candidates.empty() || candidates.back() != entry)) candidates.push_back(entry);
        }
    } else {
        for (std::int32_t n = first; n < end; ++n)
            if (TypeOf(store, n) == ltFileEntry) candidates.push_back(n);
    }
    std::string name;
    TShownText cells;
    for (const std::int32_t n : candidates) {
        if (query.conditions.Any() && !conditions.Meets(n)) continue;
        if (!query.mask.empty()) {
            UpperName(store, n, page, cells, name);
            if (!MatchMask(name, query.mask)) continue;
        }
        out.push_back(n);
    }
}

}  // namespace

std::int32_t EntryOfLine(const TListStore& store, std::int32_t line) {
    if (line < 0 || line >= store.LineCount()) return -1;
    for (std::int32_t n = line; n >= 0; --n) {
        const std::uint8_t type = TypeOf(store, n);
        if (type == ltFileEntry) return n;
        if (type != ltOther) return -1;
    }
    return -1;
}

std::vector<std::int32_t> FilterEntries(const TListStore& store, const TFilterQuery& query, TCodePage page,
                                        int threads) {
    const TEntryFilter conditions(query.conditions, store, page);
    const std::string run = query.mask.empty() ? std::string() : MaskRun(query.mask);
    std::optional<TSearchPattern> maskRun;
    if (!run.empty()) maskRun.emplace(run, false);
    const auto ranges = SearchRanges(store, threads);
    std::vector<std::vector<std::int32_t>> found(ranges.size());
    ForEachRange(ranges, [&](std::size_t k, std::int32_t first, std::int32_t end) {
        FilterRange(store, query, maskRun ? &*maskRun : nullptr, conditions, page, first, end, found[k]);
    });
    std::vector<std::int32_t> entries;
    for (const auto& part : found)
        for (const std::int32_t n : part)
            // A continuation line in the next range names the entry again.
            if (entries.empty() || entries.back() < n) entries.push_back(n);
    return entries;
}

std::int32_t CountEntries(const TListStore& store) {
    std::int32_t count = 0;
    const std::int32_t lines = store.LineCount();
    for (std::int32_t n = 0; n < lines; ++n) count += TypeOf(store, n) == ltFileEntry ? 1 : 0;
    return count;
}

std::int32_t TRowMap::LineOf(std::int32_t row) const {
    if (!active_) return row;
    if (row < 0 || row >= static_cast<std::int32_t>(lines_.size())) return -1;
    return lines_[static_cast<std::size_t>(row)];
}

std::int32_t TRowMap::RowOf(std::int32_t line) const {
    if (!active_) return line;
    if (lines_.empty()) return 0;
    const auto it = std::lower_bound(lines_.begin(), lines_.end(), line);
    if (it == lines_.end()) return static_cast<std::int32_t>(lines_.size()) - 1;
    return static_cast<std::int32_t>(it - lines_.begin());
}

bool TRowMap::Shows(std::int32_t line) const {
    if (!active_) return true;
    return std::binary_search(lines_.begin(), lines_.end(), line);
}

void TRowMap::Show(const TListStore& store, std::vector<std::int32_t> entries) {
    total_ = CountEntries(store);
    entries_ = std::move(entries);
    lines_.clear();
    active_ = true;
    const std::int32_t lineCount = store.LineCount();
    const int areaCount = store.Areas.Count();
    int area = -1;     // area of the last entry shown
    int nextArea = 0;  // the first area that starts after it
    auto push = [this](std::int32_t n) {
        if (lines_.empty() || lines_.back() < n) lines_.push_back(n);
    };
    for (const std::int32_t entry : entries_) {
        if (entry < 0 || entry >= lineCount) continue;
        int entryArea = area;
        while (nextArea < areaCount && store.Areas.At(nextArea).FirstLine <= entry) entryArea = nextArea++;
        if (entryArea != area && entryArea >= 0) {
            const std::int32_t first = store.Areas.At(entryArea).FirstLine;
            const std::int32_t end = std::min<std::int64_t>(
                std::int64_t{first} + HeaderLineCount(store.Areas.At(entryArea).Template), entry);
            for (std::int32_t n = first; n < end; ++n) push(n);
        }
        area = entryArea;
        push(entry);
        for (std::int32_t n = entry + 1; n < lineCount && TypeOf(store, n) == ltOther; ++n) push(n);
    }
}

void TRowMap::Clear() {
    active_ = false;
    lines_.clear();
    lines_.shrink_to_fit();
    entries_.clear();
    entries_.shrink_to_fit();
    total_ = 0;
}

std::vector<std::int32_t> CommonEntries(const std::vector<std::int32_t>& a,
                                        const std::vector<std::int32_t>& b) {
    std::vector<std::int32_t> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

}  // namespace nivra
