#pragma once
// The lines of a list that are new since the board's list before, as the
// catalog (catalog/Catalog.h) answered for it, and what the status line,
// "Filelist info" and the new-file commands say of them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace nivra {

struct TNewFileMarks {
    std::vector<int32_t> Lines;  // ascending
    int64_t Since = 0;           // the list before was first seen then
    bool Answered = false;       // the catalog has compared the list
    bool Known = false;          // ... and had a version of it before
    std::string Why;             // why the history is unavailable, "" while it is there

    bool IsNew(int32_t line) const { return std::binary_search(Lines.begin(), Lines.end(), line); }
    int32_t Count() const { return static_cast<int32_t>(Lines.size()); }
    // The first new line after `line` (forward) or before it; -1 when none.
    int32_t Next(int32_t line, bool forward) const {
        if (forward) {
            auto it = std::upper_bound(Lines.begin(), Lines.end(), line);
            return it == Lines.end() ? -1 : *it;
        }
        auto it = std::lower_bound(Lines.begin(), Lines.end(), line);
        return it == Lines.begin() ? -1 : *(it - 1);
    }
};

}  // namespace nivra
