#pragma once
// How a static text fills its rectangle: character 13 (or a line feed) breaks
// the line, character 3 at the start of a line centres that line and the rows
// it wraps into, and long lines wrap at the last blank that fits (or hard at
// the width when a word is longer than the row). Shared by TStaticText and
// the message box, which sizes itself by it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nivra {

inline constexpr char kCentreMark = '\x03';

// The rows of `text` laid out `width` cells wide, at most `maxRows` rows
// (negative: all). Centred rows carry their leading blanks; no row carries
// trailing padding and none is longer than `width`.
std::vector<std::string> LayoutStaticText(std::string_view text, int width, int maxRows = -1);

// Where a laid-out row came from: after `pad` blanks it shows the text
// from offset `from` on.
struct TRowOrigin {
    int from = 0;
    int pad = 0;
};
std::vector<std::string> LayoutStaticText(std::string_view text, int width, int maxRows,
                                          std::vector<TRowOrigin>* origins);
// Of `wide` (index in the text, character), those a row laid out from
// `origin`, `rowLength` cells long, shows: at their cells in the row.
std::vector<std::pair<int, char32_t>> RowWide(const TRowOrigin& origin, int rowLength,
                                              const std::vector<std::pair<int, char32_t>>& wide);

}  // namespace nivra
