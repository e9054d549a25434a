#pragma once
// The one sweep of a list's bytes for every line a forward search stops
// at, over any table of lines that lie in one text one after another: a
// loaded store's (StoreSearch.h) or a skimmed list's (ListSkim.h). Both
// searches are this code, so they cannot stop at different lines.
//
// `Lines` has LineCount(), LineText(n) (a view into the list's bytes, or
// empty with a null data() for a line the bytes do not back), LineStart(n)
// (LineText(n).data(), cheaper: the gallop asks it often) and Line(n)
// (TSearchLine, Search.h).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "filelist/Search.h"

namespace nivra {

// Every line of [first, end) at which FindFrom (same pattern and `where`)
// stops, in line order, appended to `out`. The bytes are scanned for
// candidates and only lines holding one are looked at as lines. Text cut
// off a line or its CR LF may yield candidates too: the line's own search
// then finds nothing there.
template <class Lines>
void SweepLines(const TSearchPattern& pattern, int where, const Lines& lines, std::int32_t first,
                std::int32_t end, std::vector<TSearchHit>& out) {
    end = std::min(end, lines.LineCount());
    first = std::max(first, std::int32_t{0});
    if (pattern.Empty() || first >= end) return;
    const std::size_t len = pattern.Length();
    // The line holding a byte is the last one that starts at or before it.
    auto startOf = [&](std::int32_t n) { return lines.LineStart(n); };
    // The bytes end with the last line they back: an empty line after a
    // final line feed has no text there.
    std::int32_t last = end - 1;
    while (last > first && lines.LineStart(last) == nullptr) --last;
    const auto lastText = lines.LineText(last);
    const char* stop = lastText.data() + lastText.size();
    for (std::int32_t n = first; n < end;) {
        const char* from = startOf(n);
        if (from == nullptr || stop == nullptr || from + len > stop) {
            // A record the list does not back (a damaged table): line by line.
            if (const int pos = FindInLine(pattern, where, lines.Line(n)); pos > 0) out.push_back({pos, n});
            ++n;
            continue;
        }
        const char* cand = pattern.Candidate(from, stop - len);
        if (cand == nullptr) {
            n = last + 1;  // none up to the end of the bytes; the lines past it line by line
            continue;
        }
        // Gallop to the candidate's line, then halve back.
        std::int32_t step = 1;
        while (n + step < end && startOf(n + step) != nullptr && startOf(n + step) <= cand) {
            n += step;
            step *= 2;
        }
        for (step /= 2; step > 0; step /= 2) {
            if (n + step < end && startOf(n + step) != nullptr && startOf(n + step) <= cand) n += step;
        }
        if (const int pos = FindInLine(pattern, where, lines.Line(n)); pos > 0) out.push_back({pos, n});
        ++n;
    }
}

}  // namespace nivra
