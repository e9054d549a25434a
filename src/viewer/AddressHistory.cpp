/*
 * Shows the addresses of a shared TAddressList as a history pick list and adds typed ones to it.
 * The button creates the window, the window creates the viewer, and all three hold the same
 * unowned pointer. The list must therefore outlive them, and a deletion in the viewer changes it
 * for every holder. A null list is accepted and shows as empty.
 */
#include "viewer/AddressHistory.h"

#include <algorithm>

#include "config/HelpContexts.h"
#include "ftn/AddressList.h"
#include "tui/controls/InputLine.h"
#include "tui/core/Keys.h"

namespace nivra {

TAddressHistoryViewer::TAddressHistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                                             TScrollBar* aVScrollBar, TAddressList* aAddresses)
    : THistoryViewer(bounds, aHScrollBar, aVScrollBar, 0), addresses(aAddresses) {
    Reload(addresses ? addresses->Count() : 0);
}

std::string TAddressHistoryViewer::GetText(int32_t item, int maxLen) const {
    if (!addresses || item < 0 || item >= addresses->Count()) return {};
    std::string text = FormatAddress(addresses->At(item));
    // A negative maxLen means no limit.
    if (maxLen >= 0 && text.size() > static_cast<size_t>(maxLen)) text.resize(static_cast<size_t>(maxLen));
    return text;
}

int TAddressHistoryViewer::HistoryWidth() const {
    int width = 0;
    // Measures the full texts, as GetText may cut them.
    for (int i = 0; addresses && i < addresses->Count(); ++i)
        width = std::max(width, static_cast<int>(FormatAddress(addresses->At(i)).size()));
    return width;
}

void TAddressHistoryViewer::HandleEvent(TEvent& event) {
    // Del is taken before the base class sees it, and is consumed even when there is nothing to
    // delete.
    if (event.what == evKeyDown && event.keyDown.keyCode == kbDel) {
        DeleteFocused();
        ClearEvent(event);
        return;
    }
    THistoryViewer::HandleEvent(event);
}

void TAddressHistoryViewer::DeleteFocused() {
    if (!addresses || addresses->Empty() || Focused < 0 || Focused >= addresses->Count()) return;
    addresses->AtFree(Focused);
    const int32_t count = addresses->Count();
    // The range must shrink before the focus is corrected. Deleting the last of three entries
    // leaves a count of 2 and moves the focus from 2 to 1; deleting an earlier one leaves the
    // focus on the entry that followed it.
    SetRange(count);
    if (count > 0 && Focused >= count) FocusItem(count - 1);
    DrawView();
}

TAddressHistoryWindow::TAddressHistoryWindow(const TRect& bounds, TAddressList* addresses)
    : THistoryWindow(bounds, [addresses](const TRect& r, TScrollBar* h, TScrollBar* v) {
          return std::make_unique<TAddressHistoryViewer>(r, h, v, addresses);
      }) {}

TAddressHistory::TAddressHistory(const TRect& bounds, TInputLine* aLink, TAddressList* aAddresses)
    : THistory(bounds, aLink, 0), addresses(aAddresses) {}

std::unique_ptr<THistoryWindow> TAddressHistory::InitHistoryWindow(const TRect& bounds) {
    auto window = std::make_unique<TAddressHistoryWindow>(bounds, addresses);
    // The input line's own help context comes first, and the general one serves when there is no
    // line or it has none.
    window->helpCtx = link && link->helpCtx != hcNoContext ? link->helpCtx : uint16_t(hcAddressHistory);
    return window;
}

void TAddressHistory::RecordHistory(const std::string& text) {
    if (!addresses) return;
    FtnAddress found;
    int pos = 1;
    // Text without an address leaves the list as it was.
    if (ScanAddress(text, pos, found) != akNone) addresses->AddAddress(found);
}

}  // namespace nivra
