#pragma once
// Text files as every reader here sees them: a line ends at CR LF, LF or a
// lone CR (lists and settings come from DOS, Unix and old Mac machines), and
// one longer than the limit keeps its first maxLength characters, the rest
// dropped. A last line without an end counts; an empty text has no lines.

#include <cstddef>
#include <functional>
#include <istream>
#include <string_view>

namespace nivra {

// Receives each line; returns false to stop the split there.
using TextLineSink = std::function<bool(std::string_view line)>;

void ForEachTextLine(std::string_view text, std::size_t maxLength, const TextLineSink& sink);
// The same over a stream read in blocks to its end, a read error, or the
// sink's stop; a CR LF split between blocks is one line end.
void ForEachTextLine(std::istream& in, std::size_t maxLength, const TextLineSink& sink);

}  // namespace nivra
