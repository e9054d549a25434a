#pragma once
// Conditions on the fields the entry parser knows (size, date, area), for
// narrowing a search to the file entries that meet them, or listing those
// entries alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

class TListStore;

struct TEntryConditions {
    std::optional<std::int64_t> minSize, maxSize;  // bytes, inclusive
    std::optional<int> since;                      // YYYYMMDD, inclusive
    std::string area;                              // UTF-8 name; empty: any
    bool Any() const { return minSize || maxSize || since || !area.empty(); }
};

// "1234", "100K", "10M", "1.5G" (K = 1024 bytes); nullopt when malformed.
std::optional<std::int64_t> ParseSizeCondition(std::string_view text);
// Bounds written as comparisons, blank-separated: ">10M", "<100K",
// ">=1M <=2M" (">" and "<" exclude the size itself); sets minSize and
// maxSize. False, changing nothing, when a word does not read.
bool ParseSizeBounds(std::string_view text, TEntryConditions& conditions);
// "YYYY-MM-DD" as YYYYMMDD; nullopt when malformed.
std::optional<int> ParseDateCondition(std::string_view text);
// An entry's date as lists write it, as YYYYMMDD: "YYYY-MM-DD",
// "MM-DD-YY" and "MM/DD/YY" (the DOS directory's order), "DD.MM.YY" (the
// European order); two-digit years below 80 are 20xx. Nullopt when the
// field holds no date.
std::optional<int> ParseEntryDate(std::string_view field);

// Whether line `n` of the store is a file entry that meets every
// condition; `page` is the list's code page (for the area's name).
class TEntryFilter {
public:
    TEntryFilter(const TEntryConditions& conditions, const TListStore& store, TCodePage page);
    bool Meets(std::int32_t n) const;

private:
    const TEntryConditions& conditions_;
    const TListStore& store_;
    // [first, end) line ranges of the areas named, none when the name
    // fits no area.
    std::vector<std::pair<std::int32_t, std::int32_t>> areaLines_;
};

}  // namespace nivra
