#pragma once
// TScroller: a view onto a larger area of `limit` cells, scrolled by a
// horizontal and a vertical bar (either may be null). `delta` is the
// top-left cell shown; it follows the bars' values. The mouse wheel moves
// the vertical bar by three lines.
//
// Colours: 1 normal, 2 selected.

#include "tui/views/View.h"

namespace nivra {

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(uint16_t aState, bool enable) override;

    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);
    virtual void ScrollDraw();

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    TPoint delta;
    TPoint limit;
};

}  // namespace nivra
