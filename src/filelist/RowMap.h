#pragma once
// A filtered list: the file entries a filter keeps, and the rows a viewer
// shows for them (each entry with its continuation lines, under the header
// of its area), as store lines in list order. Without a filter every line
// is a row, and a row's number is its line's.

#include <cstdint>
#include <string>
#include <vector>

#include "filelist/EntryConditions.h"
#include "filelist/Search.h"

namespace nivra {

class TListStore;

// What a filter asks of an entry; every part given must hold.
struct TFilterQuery {
    // Text found in the entry's line or in one of its continuation lines
    // (as a forward search of `where` finds it); null: no text.
    const TSearchPattern* pattern = nullptr;
    int where = TSearchRec::kNames | TSearchRec::kComments;
    // A file-name mask as Select by mask takes it (MatchMask on the
    // upper-cased name); empty: none.
    std::string mask;
    TEntryConditions conditions;
    bool Empty() const {
        return (pattern == nullptr || pattern->Empty()) && mask.empty() && !conditions.Any();
    }
};

// The file entry a line belongs to: the line itself for an entry, the
// entry above for a continuation line (the lines of type "other" that
// follow an entry, as its freq's description takes them); -1 otherwise.
std::int32_t EntryOfLine(const TListStore& store, std::int32_t line);

// Every file entry the query keeps, ascending. The whole list is shared
// out to `threads` threads as a search over it is (0: the machine's).
std::vector<std::int32_t> FilterEntries(const TListStore& store, const TFilterQuery& query, TCodePage page,
                                        int threads = 0);

// The number of file entries of the list.
std::int32_t CountEntries(const TListStore& store);

class TRowMap {
public:
    bool Active() const { return active_; }
    // Rows for a list of `lineCount` lines.
    std::int32_t Rows(std::int32_t lineCount) const {
        return active_ ? static_cast<std::int32_t>(lines_.size()) : lineCount;
    }
    // The store line of a row; -1 outside the rows of a filter.
    std::int32_t LineOf(std::int32_t row) const;
    // The row that shows `line`, else the first row after it, else the
    // last row (0 with none).
    std::int32_t RowOf(std::int32_t line) const;
    bool Shows(std::int32_t line) const;
    // The entries kept (ascending) and the list's entries in all.
    const std::vector<std::int32_t>& Entries() const { return entries_; }
    std::int32_t TotalEntries() const { return total_; }

    // Shows the entries (ascending file-entry lines); an area's header is
    // as long as its template (HeaderLineCount).
    void Show(const TListStore& store, std::vector<std::int32_t> entries);
    void Clear();

private:
    bool active_ = false;
    std::vector<std::int32_t> lines_;
    std::vector<std::int32_t> entries_;
    std::int32_t total_ = 0;
};

// The entries of both ascending sets: a second filter narrows the first.
std::vector<std::int32_t> CommonEntries(const std::vector<std::int32_t>& a,
                                        const std::vector<std::int32_t>& b);

}  // namespace nivra
