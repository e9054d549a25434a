#pragma once
// Pieces of the viewer's search that stand on their own: the "Search"
// dialog and the mapping between its data record and TSearchRec. The
// viewer's entry points (SearchDialog, SearchNext, FindLine,
// ShowSearchHit) are members of TFileListViewer (FileListViewer.h).

#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "filelist/Search.h"
#include "tui/views/View.h"

namespace nivra {

class TDialog;

// A viewer's first search record; `draw` (0..999) picks the initial text.
TSearchRec NewSearchRec(int draw);

// The "Search" dialog: string with history 101, direction, scope, where
// and options, "~O~k" (default) and "Cancel"; the input line is selected.
std::unique_ptr<TDialog> CreateSearchDialog();

// The dialog's data record in control order: text, direction, scope,
// where, options.
TDataRecord SearchRecToData(const TSearchRec& rec);
void SearchRecFromData(const TDataRecord& data, TSearchRec& rec);

// An input line's value that takes characters cp866 lacks (a std::string,
// or a TShownText with them), cut to maxLen, as text and those characters.
// Another value changes nothing.
void InputTextFrom(const std::any& value, std::size_t maxLen, std::string& text,
                   std::vector<std::pair<int, char32_t>>& wide);

}  // namespace nivra
