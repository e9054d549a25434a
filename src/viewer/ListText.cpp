/*
 * Turns list lines into cells through ShowInCells and maps byte columns onto those cells through
 * CellsBefore.
 */
#include "viewer/ListText.h"

namespace nivra {

void ListTextToCells(TCodePage page, std::string& expanded, TRowLine& row,
                     std::vector<std::pair<int, char32_t>>& wide) {
    wide.clear();
    if (page == TCodePage::Cp866) return;
    if (page == TCodePage::Utf8) {
        // Columns are 1-based and 0 stays 0: behind one two-byte character, column 6 becomes 5.
        // This must run before expanded is overwritten below.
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

int ListTextColumn(TCodePage page, std::string_view text, int pos) {
    // Only the prefix before pos is measured; pos 1 or less leaves it empty.
    const std::string expanded = ExpandTabs(text.substr(0, pos > 1 ? static_cast<size_t>(pos - 1) : 0));
    return CellsBefore(page, expanded, static_cast<int>(expanded.size()));
}

}  // namespace nivra
