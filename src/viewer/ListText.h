#pragma once
// A list line in its own code page as the viewer's cells (code page 866
// inside, plus the characters cp866 lacks). Lists in code page 866 pass
// through untouched; in UTF-8 a character takes one cell whatever its
// bytes, so the record's byte columns move to the cells they start.

#include <string>
#include <utility>
#include <vector>

#include "platform/CodePages.h"
#include "viewer/RowFormat.h"

namespace nivra {

// Converts the tab-expanded `expanded` in place and moves the columns of
// `row` with it; `wide` receives the cells that hold characters cp866
// lacks (cell index in the converted text, character).
void ListTextToCells(TCodePage page, std::string& expanded, TRowLine& row,
                     std::vector<std::pair<int, char32_t>>& wide);

// List text (area names, a line) shown in cp866: characters cp866 lacks
// become their nearest ASCII letter.
std::string ListTextToCp866(TCodePage page, std::string_view text);

// The 0-based cell of 1-based byte position `pos` of raw line `text` once
// tabs are expanded and the code page converted.
int ListTextColumn(TCodePage page, std::string_view text, int pos);

// The cells of the widest line of list `bytes` (lines cut at `maxLineLen`
// bytes, as the store cuts them), at most `widestBytes`, the store's count
// in bytes, which single-byte pages keep.
int WidestLineCells(TCodePage page, std::string_view bytes, int widestBytes, int maxLineLen);

}  // namespace nivra
