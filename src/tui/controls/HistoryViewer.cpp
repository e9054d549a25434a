#include "tui/controls/HistoryViewer.h"

#include <algorithm>

#include "tui/controls/HistoryList.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                               uint8_t aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
    // During this constructor virtual calls stop at this class, so Reload uses the HistoryWidth
    // below even when a derived viewer is being built.
    Reload(HistoryCount(historyId));
}

// With a longest entry of 40 and a view 30 columns wide, the bar's maximum is 40 - 30 + 2 = 12.
void THistoryViewer::Reload(int32_t count) {
    SetRange(count);
    if (count > 1) FocusItem(1);
    // The bar's value is the number of columns scrolled off on the left.
    if (hScrollBar != nullptr)
        hScrollBar->SetParams(0, 0, std::max(0, HistoryWidth() - size.x + 2), size.x - 1, 1);
    DrawView();
}

const TPalette* THistoryViewer::GetPalette() const {
    static const TPalette palette{6, 6, 7, 6, 6};
    return &palette;
}

std::string THistoryViewer::GetText(int32_t item, int maxLen) const {
    std::string s = ShownHistoryEntry(HistoryStr(historyId, item)).cells;
    if (maxLen >= 0 && static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(maxLen));
    return s;
}

int THistoryViewer::HistoryWidth() const {
    int width = 0;
    for (int i = 0; i < HistoryCount(historyId); ++i) {
        width = std::max(width, static_cast<int>(ShownHistoryEntry(HistoryStr(historyId, i)).cells.size()));
    }
    return width;
}

std::vector<std::pair<int, char32_t>> THistoryViewer::GetWide(int32_t item) const {
    // Only for the entries GetText shows (a derived viewer shows its own).
    TShownText shown = ShownHistoryEntry(HistoryStr(historyId, item));
    if (shown.wide.empty() || GetText(item, 255) != shown.cells) return {};
    return std::move(shown.wide);
}

void THistoryViewer::SelectItem(int32_t) { EndModal(cmOK); }

void THistoryViewer::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && (event.keyDown.keyCode == kbEnter || event.keyDown.keyCode == kbEsc)) {
        EndModal(event.keyDown.keyCode == kbEnter ? cmOK : cmCancel);
        ClearEvent(event);
        return;
    }
    TListViewer::HandleEvent(event);
}

}  // namespace nivra
