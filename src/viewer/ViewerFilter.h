#pragma once
// The filter view's dialog: a text (plain, a mask of file names, or a
// regular expression) and conditions on the entries' fields, and how its
// values become a query of the list (filelist/RowMap.h).

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filelist/RowMap.h"
#include "filelist/Search.h"
#include "tui/views/View.h"

namespace nivra {

class TDialog;

// The dialog's values as typed, in the order of its controls.
struct TFilterRec {
    std::string text;                            // code page 866, at most 80
    std::vector<std::pair<int, char32_t>> wide;  // characters of text cp866 lacks
    int where = TSearchRec::kNames | TSearchRec::kComments;
    int options = 0;    // TSearchRec::kCaseSensitive, kRegex
    std::string size;   // ">10M", "<100K", ">=1M <=2M"
    std::string since;  // YYYY-MM-DD
    std::string area;   // an area's name
    std::vector<std::pair<int, char32_t>> areaWide;
};

inline constexpr std::uint8_t kFilterHistory = 124;

std::unique_ptr<TDialog> CreateFilterDialog();
TDataRecord FilterRecToData(const TFilterRec& rec);
void FilterRecFromData(const TDataRecord& data, TFilterRec& rec);

// The query for a list in `page`; the pattern it points at lives in
// `pattern`. A text with * or ? (and no expression box) is a mask of file
// names. nullopt with `error` set for a field that does not read.
std::optional<TFilterQuery> FilterQueryOf(const TFilterRec& rec, TCodePage page,
                                          std::optional<TSearchPattern>& pattern, std::string& error);

}  // namespace nivra
