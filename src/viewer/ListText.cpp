/*
 * Maps list text and its byte columns onto screen cells: CellsBefore counts the cells and
 * ShowInCells converts the text.
 */
#include "viewer/ListText.h"

#include <algorithm>

namespace nivra {

void ListTextToCells(TCodePage page, std::string& expanded, TRowLine& row,
                     std::vector<std::pair<int, char32_t>>& wide) {
    wide.clear();
    if (page == TCodePage::Cp866) return;
    if (page == TCodePage::Utf8) {
        // Columns are 1-based, and 0 or less stays as it is. If the four bytes before column 5
        // fill three cells, it becomes 4. This must run before the text is replaced, since it
        // counts in the original bytes.
        auto move = [&](int& col) {
            if (col > 0) col = CellsBefore(page, expanded, col - 1) + 1;
        };
        move(row.sizeCol);
        move(row.dateCol);
        move(row.descCol);
    }
    TShownText shown;
    ShowInCells(page, expanded, shown);
    expanded = std::move(shown.cells);
    wide = std::move(shown.wide);
}

std::string ListTextToCp866(TCodePage page, std::string_view text) {
    TShownText shown;
    ShowInCells(page, text, shown);
    return shown.cells;
}

// Only the bytes before the position are expanded and counted, so 1 or less gives cell 0.
int ListTextColumn(TCodePage page, std::string_view text, int pos) {
    const std::string expanded = ExpandTabs(text.substr(0, pos > 1 ? static_cast<size_t>(pos - 1) : 0));
    return CellsBefore(page, expanded, static_cast<int>(expanded.size()));
}

int WidestLineCells(TCodePage page, std::string_view bytes, int widestBytes, int maxLineLen) {
    if (page != TCodePage::Utf8) return widestBytes;
    int widest = 0;
    // Stops early once a line reaches the upper bound, as no later line can raise the result.
    for (std::size_t at = 0; at < bytes.size() && widest < widestBytes;) {
        const std::size_t lf = std::min(bytes.find('\n', at), bytes.size());
        std::string_view line = bytes.substr(at, std::min(lf - at, static_cast<std::size_t>(maxLineLen)));
        line = line.substr(0, std::min(line.find('\r'), line.size()));
        // Bytes are the most cells a line can take: only longer ones count.
        if (static_cast<int>(line.size()) > widest) {
            const std::string expanded = ExpandTabs(line);
            widest = std::max(widest, CellsBefore(page, expanded, static_cast<int>(expanded.size())));
        }
        // Without a final newline this steps past the end and finishes the loop.
        at = lf + 1;
    }
    return std::min(widest, widestBytes);
}

}  // namespace nivra
