#pragma once
// What nivra-list prints for one loaded list. The formats are an interface
// (README, section "nivra-list"): keep them stable.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "filelist/EntryConditions.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"

namespace nivra::listtool {

// A field of the output as printed: tab, line feed and backslash become
// \t, \n and \\, so that no name or text can split a line or a field.
std::string EscapeField(std::string_view field);
void AppendEscaped(std::string& out, std::string_view field);

// How text of a list (in its code page) is printed; empty: its bytes as
// they stand, which scripts comparing with the list want.
using TTextOut = std::function<std::string(std::string_view, TCodePage)>;

// The text in the character set of the environment's locale (LC_ALL,
// LC_CTYPE, LANG): each character of `page` converted, ASCII kept as it
// is, a character the locale's set lacks as "?".
std::string LocaleText(std::string_view text, TCodePage page);

// list=, lines=, entries=, bytes=, maxlen=, areas=, area=..., addresses=, dfs=,
// codepage= and, when the guess chose it, codepage-guessed=1. Area names go
// through `text`.
void PrintSummary(std::ostream& out, const std::string& path, const TListStore& store,
                  const TListSettings& settings, const TTextOut& text = {});

// Every line the viewer's forward search over the whole list stops at:
// LINE<TAB>COLUMN<TAB>TEXT, LINE from 1. `where` is TSearchRec::where.
// `text` is UTF-8 (the locale's text) and is searched for in the list's
// code page; text that is not UTF-8 is taken as the list's own bytes.
// Returns the number of hits.
// The command line's search text (UTF-8, or bytes as given when it is not
// UTF-8) as a pattern for a list in `page`.
// `regex`: the text is a regular expression (UTF-8; other bytes count as
// code page 866); one that does not compile never matches.
TSearchPattern PatternForArgument(const std::string& text, bool caseSensitive, TCodePage page,
                                  bool regex = false);

// `threads` as FindAllInStore takes it (0: the machine's). With
// `conditions`, only file entries that meet them are hits; an empty `text`
// then makes every such entry a hit (column 1). `prefix` starts each
// printed line (PATH<TAB> for several lists). `countOnly`: nothing is
// printed, the hits are only counted.
long PrintSearchHits(std::ostream& out, const TListStore& store, const std::string& text, bool caseSensitive,
                     int where, TCodePage page = TCodePage::Cp866, const TTextOut& lineText = {},
                     int threads = 0, bool regex = false, bool* limited = nullptr,
                     const TEntryConditions& conditions = {}, const std::string& prefix = {},
                     bool countOnly = false);

}  // namespace nivra::listtool
