#pragma once
// TListViewer: a list of Range items in numCols columns, with a focused
// item and the topmost item shown. TopItem, Focused and Range are signed
// 32-bit so that lists longer than 32767 items work throughout.
//
// Keys (each target clamped to 0..Range-1, then focused): Up/Down by one,
// PgUp/PgDn by a page, Home and Ctrl+PgUp the first and End and Ctrl+PgDn
// the last item of the list; with pageHomeEnd set, Home and End stay on
// the page shown (the file list viewer turns its line-start and line-end
// commands into those keys, its own Home and End into Ctrl+PgUp/PgDn).
// With more than one column Left/Right move by a column, otherwise they
// are left to the horizontal scroll bar. Space selects the focused item (SelectItem).
// Mouse: a press focuses the item under it and the focus follows while the
// button is held, scrolling by one when the mouse is above or below the
// view on auto-repeat; a double click selects; the wheel scrolls by three.
//
// Scroll bars: the vertical bar shows Focused. When range exceeds 32767
// the bar runs 0..32767 and both directions are scaled, so the bar never
// holds a value a 16-bit bar could not. A change of the bar focuses the
// item it points at. The bars show while the list is active and visible.
//
// Colours: 1 active, 2 inactive, 3 focused, 4 selected, 5 divider.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tui/views/View.h"

namespace nivra {

class TScrollBar;

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(uint16_t aState, bool enable) override;

    // Focuses item (unchecked) and scrolls it into view; updates the bar.
    virtual void FocusItem(int32_t item);
    // Clamps item to 0..Range-1 first; nothing on an empty list.
    virtual void FocusItemNum(int32_t item);
    // Default: broadcast cmListItemSelected (info: this) to the owner.
    virtual void SelectItem(int32_t item);
    virtual bool IsSelected(int32_t item) const;
    virtual std::string GetText(int32_t item, int maxLen) const;
    // Characters of GetText's text that code page 866 lacks (the text holds
    // a stand-in there): index in the text, character. Default: none.
    virtual std::vector<std::pair<int, char32_t>> GetWide(int32_t) const { return {}; }
    // The colour item is drawn in, given the row's colour (normal, focused
    // or selected); lists whose entries carry a colour of their own mix it in.
    virtual uint8_t ItemColor(int32_t, uint8_t rowColor) const { return rowColor; }
    // Sets Range (clamping Focused and TopItem) and the bar.
    void SetRange(int32_t aRange);

    // Maps between item numbers and the 16-bit values the bar shows.
    int32_t ItemToBar(int32_t item) const;
    int32_t BarToItem(int32_t barValue) const;
    static constexpr int32_t kMaxBarValue = 32767;
    // The item a change of the bar by delta (its new value less the
    // focus's) leads to.
    int32_t BarTarget(int32_t delta) const;

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    int numCols;
    int32_t TopItem = 0;
    int32_t Focused = 0;
    int32_t Range = 0;
    bool pageHomeEnd = false;

protected:
    // The key bindings as a table of {key, move}; false when key is none.
    bool HandleKey(TEvent& event);
    void HandleMouse(TEvent& event);
    void HandleBroadcast(TEvent& event);
    void UpdateBar();
    int32_t ItemAt(TPoint local) const;
    int ColWidth() const;
};

}  // namespace nivra
