#pragma once
// The address pick list beside an address input line: a history button
// whose entries are a list's collected addresses (TAddressList) instead of
// a numbered history list. Choosing an entry copies its text into the input
// line; Del in the window removes the entry from the address list itself.
// Leaving the input line records the first address typed into the list.

#include <memory>
#include <string>

#include "tui/controls/History.h"
#include "tui/controls/HistoryViewer.h"
#include "tui/controls/HistoryWindow.h"

namespace nivra {

class TAddressList;
class TInputLine;

// One column of FormatAddress texts over the list (not owned).
class TAddressHistoryViewer : public THistoryViewer {
public:
    TAddressHistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                          TAddressList* aAddresses);

    std::string GetText(int32_t item, int maxLen) const override;
    int HistoryWidth() const override;
    // Del removes the focused entry; everything else is the history viewer's.
    void HandleEvent(TEvent& event) override;

    TAddressList* addresses;

private:
    void DeleteFocused();
};

// The history window holding a TAddressHistoryViewer.
class TAddressHistoryWindow : public THistoryWindow {
public:
    TAddressHistoryWindow(const TRect& bounds, TAddressList* addresses);
    // The address alone: a row may show the board's nodelist name after it.
    std::string GetSelection() const override;
};

class TAddressHistory : public THistory {
public:
    TAddressHistory(const TRect& bounds, TInputLine* aLink, TAddressList* aAddresses);

    std::unique_ptr<THistoryWindow> InitHistoryWindow(const TRect& bounds) override;
    // Adds the first address in `text` (scanned with all defaults 0).
    void RecordHistory(const std::string& text) override;

    TAddressList* addresses;
};

}  // namespace nivra
