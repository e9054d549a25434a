/*
 * Shows a live address list as the rows of a history pick list. Rows are formatted afresh from the
 * list at each request, with a nodelist name appended when there is one, so deleting an entry
 * changes the shared list itself and needs only a new range and a redraw. The button hands its
 * list pointer, which may be null, to the window and the window to its viewer.
 */
#include "viewer/AddressHistory.h"

#include <algorithm>

#include "config/HelpContexts.h"
#include "ftn/AddressList.h"
#include "tui/controls/InputLine.h"
#include "tui/core/Keys.h"
#include "viewer/NodeInfo.h"

namespace nivra {

TAddressHistoryViewer::TAddressHistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                                             TScrollBar* aVScrollBar, TAddressList* aAddresses)
    : THistoryViewer(bounds, aHScrollBar, aVScrollBar, 0), addresses(aAddresses) {
    // Done in the body because virtual calls made while the base is constructed would not reach
    // this class's overrides, and `addresses` is not set until then.
    Reload(addresses ? addresses->Count() : 0);
}

namespace {

// Between an address and its nodelist name in the pick list; the selection
// is the text before it.
constexpr std::string_view kNameGap = "  ";

std::string PickText(const FtnAddress& a) {
    const std::string name = NodeSummaryLine(a);
    return name.empty() ? FormatAddress(a) : FormatAddress(a) + std::string(kNameGap) + name;
}

}  // namespace

std::string TAddressHistoryViewer::GetText(int32_t item, int maxLen) const {
    if (!addresses || item < 0 || item >= addresses->Count()) return {};
    std::string text = PickText(addresses->At(item));
    if (maxLen >= 0 && text.size() > static_cast<size_t>(maxLen)) text.resize(static_cast<size_t>(maxLen));
    return text;
}

int TAddressHistoryViewer::HistoryWidth() const {
    int width = 0;
    for (int i = 0; addresses && i < addresses->Count(); ++i)
        width = std::max(width, static_cast<int>(PickText(addresses->At(i)).size()));
    return width;
}

void TAddressHistoryViewer::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && event.keyDown.keyCode == kbDel) {
        DeleteFocused();
        ClearEvent(event);
        return;
    }
    THistoryViewer::HandleEvent(event);
}

void TAddressHistoryViewer::DeleteFocused() {
    if (!addresses || addresses->Empty() || Focused < 0 || Focused >= addresses->Count()) return;
    // The range follows the shortened list. With three entries and the last focused, index 2 no
    // longer exists and focus moves to 1; an emptied list gets no focus call.
    addresses->AtFree(Focused);
    const int32_t count = addresses->Count();
    SetRange(count);
    if (count > 0 && Focused >= count) FocusItem(count - 1);
    DrawView();
}

TAddressHistoryWindow::TAddressHistoryWindow(const TRect& bounds, TAddressList* addresses)
    : THistoryWindow(bounds, [addresses](const TRect& r, TScrollBar* h, TScrollBar* v) {
          return std::make_unique<TAddressHistoryViewer>(r, h, v, addresses);
      }) {}

std::string TAddressHistoryWindow::GetSelection() const {
    const std::string text = THistoryWindow::GetSelection();
    // Cuts at the first gap: "2:5030/1  Some Board" yields "2:5030/1". Without a gap, find returns
    // npos and the whole text is kept.
    return text.substr(0, text.find(kNameGap));
}

TAddressHistory::TAddressHistory(const TRect& bounds, TInputLine* aLink, TAddressList* aAddresses)
    : THistory(bounds, aLink, 0), addresses(aAddresses) {}

std::unique_ptr<THistoryWindow> TAddressHistory::InitHistoryWindow(const TRect& bounds) {
    // Only the right edge moves, and only outward: with an owner 60 columns wide, 40 becomes 59.
    TRect r = bounds;
    // Rows with the boards' nodelist names take the dialog's width.
    if (NodelistConfigured() && owner != nullptr) r.b.x = std::max(r.b.x, owner->size.x - 1);
    auto window = std::make_unique<TAddressHistoryWindow>(r, addresses);
    window->helpCtx = link && link->helpCtx != hcNoContext ? link->helpCtx : uint16_t(hcAddressHistory);
    return window;
}

void TAddressHistory::RecordHistory(const std::string& text) {
    if (!addresses) return;
    FtnAddress found;
    int pos = 1;
    // Text without an address adds nothing.
    if (ScanAddress(text, pos, found) != akNone) addresses->AddAddress(found);
}

}  // namespace nivra
