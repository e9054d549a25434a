#pragma once
// What nivra-list prints for one loaded list. The formats are an interface
// (README, section "nivra-list"): keep them stable.

#include <iosfwd>
#include <string>
#include <string_view>

#include "filelist/ListStore.h"

namespace nivra::listtool {

// A field of the output as printed: tab, line feed and backslash become
// \t, \n and \\, so that no name or text can split a line or a field.
std::string EscapeField(std::string_view field);

// list=, lines=, entries=, bytes=, maxlen=, areas=, area=..., addresses=, dfs=
void PrintSummary(std::ostream& out, const std::string& path, const TListStore& store);

// Every line the viewer's forward search over the whole list stops at:
// LINE<TAB>COLUMN<TAB>TEXT, LINE from 1. `where` is TSearchRec::where.
// Returns the number of hits.
long PrintSearchHits(std::ostream& out, const TListStore& store, const std::string& text,
                     bool caseSensitive, int where);

}  // namespace nivra::listtool
