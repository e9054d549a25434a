#pragma once
// History lists: what the operator typed into input lines, kept by list
// number for the whole run (the search dialog uses 101, the open dialog 100,
// ...). A list holds each text once, newest first, and forgets its oldest
// text when full. Process-wide state, not thread-safe (the program has one
// thread); tests reset it with ClearHistory().

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

// Texts kept per list; a longer history pushes the oldest out.
inline constexpr int kHistoryLimit = 32;
// Longest text kept; longer texts are cut.
inline constexpr std::size_t kHistoryTextMax = 255;

// Adds `text` as the newest entry of list `id`. An empty (or all-blank) text
// is ignored; a text already in the list moves to the front instead of being
// added twice.
void HistoryAdd(uint8_t id, std::string_view text);

int HistoryCount(uint8_t id);

// Entry `index` of list `id`, 0 being the newest; empty when out of range.
std::string HistoryStr(uint8_t id, int index);

// Removes entry `index` of list `id`; false when there is no such entry.
bool HistoryRemove(uint8_t id, int index);

// A text with characters cp866 lacks (index in `text`, character) as one
// entry, and an entry as the text and those characters again. Such an
// entry is the UTF-8 of the whole text after a NUL, which no typed text
// holds; any other entry is its cp866 text.
std::string HistoryEntry(std::string_view text, const std::vector<std::pair<int, char32_t>>& wide);
TShownText ShownHistoryEntry(std::string_view entry);

// Forgets every list (tests; a new session).
void ClearHistory();

}  // namespace nivra
