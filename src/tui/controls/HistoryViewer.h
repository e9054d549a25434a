#pragma once
// THistoryViewer: the list inside a history window, one column, over the
// history list `historyId` (newest first). Enter, space or a double click
// chooses the focused entry and ends the window with cmOK; Esc ends it with
// cmCancel. When the list holds more than one entry the second is focused
// at first: the newest is the text the input line already shows.
//
// Derived viewers over other lists override GetText and HistoryWidth and
// call Reload with their count from their own constructor.
//
// Colours: 1 normal, 2 normal, 3 focused, 4 normal, 5 normal (mapped
// into the history window's palette).

#include <cstdint>
#include <string>

#include "tui/views/ListViewer.h"

namespace nivra {

class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, uint8_t aHistoryId);

    std::string GetText(int32_t item, int maxLen) const override;
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void SelectItem(int32_t item) override;
    // Width of the longest entry: the horizontal bar's range.
    virtual int HistoryWidth() const;

    uint8_t historyId;

protected:
    // Sets the range to `count`, focuses the second entry when there are
    // more, and sizes the horizontal bar by HistoryWidth.
    void Reload(int32_t count);
};

}  // namespace nivra
