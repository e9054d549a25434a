#pragma once
// Totals over a loaded list, for the list's information dialog and the
// command-line summary alike.

#include <cstdint>

namespace nivra {

class TListStore;

struct TFileTotals {
    int64_t Count = 0;  // file entries, continuation lines not counted
    int64_t Bytes = 0;  // their sizes; 64-bit, as a list may total past 2 GB
};

// Reads every line's record once.
TFileTotals TotalFileEntries(const TListStore& store);

}  // namespace nivra
