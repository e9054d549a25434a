/*
 * Breaks a text into rows and maps text positions to cells in them. LayoutStaticText measures each
 * row with RowLength, trims and centres it, and can record its origin; RowWide later uses that
 * origin to place wide characters on the row.
 */
#include "tui/controls/TextLayout.h"

namespace nivra {

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Length of the row that starts at `pos`: up to a break, the last blank that
// fits, or the full width.
std::size_t RowLength(std::string_view text, std::size_t pos, std::size_t width) {
    std::size_t n = 0;
    while (pos + n < text.size() && !IsBreak(text[pos + n]) && n < width) ++n;
    // The row ends cleanly here; a blank just past the width also counts, so a word that exactly
    // fits stays whole.
    if (pos + n >= text.size() || IsBreak(text[pos + n]) || text[pos + n] == ' ') return n;
    // "hello world" at width 8 would cut inside "world"; the scan finds the blank at index 5 and
    // returns 5. A result of 0 is possible when the only blank comes first; the caller then skips
    // that blank and still advances.
    for (std::size_t k = n; k > 0; --k) {
        if (text[pos + k - 1] == ' ') return k - 1;
    }
    return n;
}

std::string TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::vector<std::pair<int, char32_t>> RowWide(const TRowOrigin& origin, int rowLength,
                                              const std::vector<std::pair<int, char32_t>>& wide) {
    std::vector<std::pair<int, char32_t>> out;
    // The pad cells show no text: with from 10, pad 3 and length 8, offsets 10 to 14 are visible,
    // and offset 12 lands in cell 5.
    const int shown = rowLength - origin.pad;
    for (const auto& [at, cp] : wide)
        if (at >= origin.from && at < origin.from + shown)
            out.emplace_back(origin.pad + at - origin.from, cp);
    return out;
}

std::vector<std::string> LayoutStaticText(std::string_view text, int width, int maxRows) {
    return LayoutStaticText(text, width, maxRows, nullptr);
}

std::vector<std::string> LayoutStaticText(std::string_view text, int width, int maxRows,
                                          std::vector<TRowOrigin>* origins) {
    std::vector<std::string> rows;
    if (width <= 0) return rows;
    const auto w = static_cast<std::size_t>(width);
    std::size_t pos = 0;
    bool centre = false;
    bool lineStart = true;
    while (pos < text.size() && (maxRows < 0 || static_cast<int>(rows.size()) < maxRows)) {
        if (lineStart && text[pos] == kCentreMark) {
            centre = true;
            ++pos;
        }
        const std::size_t n = RowLength(text, pos, w);
        std::string row = TrimRight(text.substr(pos, n));
        // An odd blank goes to the right: 5 characters in width 10 get a pad of 2.
        const std::size_t pad = centre ? (w - row.size()) / 2 : 0;
        row.insert(0, pad, ' ');
        if (origins != nullptr) origins->push_back({static_cast<int>(pos), static_cast<int>(pad)});
        rows.push_back(std::move(row));
        pos += n;
        lineStart = false;
        if (pos < text.size() && IsBreak(text[pos])) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
            ++pos;
            // Only a break ends centring, so wrapped rows of a centred line stay centred.
            centre = false;
            lineStart = true;
        } else {
            while (pos < text.size() && text[pos] == ' ') ++pos;
        }
    }
    return rows;
}

}  // namespace nivra
