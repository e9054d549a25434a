#pragma once
// TDesktop: the group of windows between the menu bar and the bottom row,
// over a TBackground. Answers cmNext (bring the backmost window to the
// front), cmPrev (send the front window to the back) and
// cmSelectWindowNum (select the window with that number). Tile and
// Cascade arrange the visible windows that have ofTileable within an
// extent; with no such window they do nothing (TileError is called, which
// by default does nothing).

#include "tui/views/Group.h"

namespace nivra {

class TBackground;

class TDesktop : public TGroup {
public:
    explicit TDesktop(const TRect& bounds);

    void HandleEvent(TEvent& event) override;
    void Cascade(const TRect& r);
    void Tile(const TRect& r);
    virtual void TileError();

    TBackground* background = nullptr;
    static uint8_t defaultBkgrnd;
};

// The tile and cascade rectangles for n windows in r, in the order the
// windows are taken (front to back). Exposed for tests.
TRect TileRect(const TRect& r, int n, int index);
TRect CascadeRect(const TRect& r, int n, int index);

}  // namespace nivra
