#pragma once
// The lines of a list window whose requests were received (the request
// history), drawn in their own colour. Read again on the window's idle
// time whenever the history changed.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "ftn/FtnAddress.h"

namespace nivra {

class TListStore;

class TReceivedMarks {
public:
    // Reads the marks of `listName` (the board `board`; any board for a
    // DFS list) when the history changed since the last read; true when
    // the marks changed.
    bool Poll(const std::string& listName, const FtnAddress& board, bool anyBoard, const TListStore& list);
    bool Has(int32_t line) const { return lines_.count(line) != 0; }
    std::size_t Count() const { return lines_.size(); }

private:
    uint64_t generation_ = 0;
    std::unordered_set<int32_t> lines_;
};

}  // namespace nivra
