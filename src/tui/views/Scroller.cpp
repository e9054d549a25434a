/*
 * Keeps the offset of a scrolled view in step with its bars. The bars hold the position: the
 * wheel, ScrollTo and SetLimit change only them, and their cmScrollBarChanged broadcast leads
 * through HandleEvent to ScrollDraw, which copies the values into delta and repaints.
 */
#include "tui/views/Scroller.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "tui/views/ScrollBar.h"

namespace nivra {

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
}

const TPalette* TScroller::GetPalette() const {
    static const TPalette palette{6, 7};
    return &palette;
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseWheel && vScrollBar != nullptr) {
        constexpr int kWheelLines = 3;
        int step = (event.mouse.wheel == MouseWheel::Up ? -kWheelLines : kWheelLines) * vScrollBar->arStep;
        vScrollBar->SetValue(
            int32_t(std::clamp<int64_t>(int64_t(vScrollBar->value) + step, INT32_MIN, INT32_MAX)));
        ClearEvent(event);
        return;
    }
    // The null test matters because a missing bar is null too and would match a broadcast that
    // carries no pointer.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
        ScrollDraw();
}

void TScroller::ScrollDraw() {
    TPoint d{hScrollBar != nullptr ? hScrollBar->value : 0, vScrollBar != nullptr ? vScrollBar->value : 0};
    if (d == delta) return;
    // The cursor is relative to the view, so it moves against the scroll to stay on the same
    // content: when delta.y goes from 10 to 13, cursor.y goes from 8 to 5. It may end up outside
    // the view.
    cursor += delta - d;
    delta = d;
    DrawView();
}

void TScroller::ScrollTo(int x, int y) {
    if (hScrollBar != nullptr) hScrollBar->SetValue(x);
    if (vScrollBar != nullptr) vScrollBar->SetValue(y);
}

void TScroller::SetLimit(int x, int y) {
    limit = {x, y};
    if (hScrollBar != nullptr)
        hScrollBar->SetParams(hScrollBar->value, 0, std::max(0, x - size.x), std::max(1, size.x - 1),
                              hScrollBar->arStep);
    if (vScrollBar != nullptr)
        vScrollBar->SetParams(vScrollBar->value, 0, std::max(0, y - size.y), std::max(1, size.y - 1),
                              vScrollBar->arStep);
}

void TScroller::ChangeBounds(const TRect& bounds) {
    // The new size must be in place first, since SetLimit derives ranges and page steps from it.
    SetBounds(bounds);
    SetLimit(limit.x, limit.y);
    DrawView();
}

void TScroller::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (!(aState & (sfActive | sfSelected | sfVisible))) return;
    FollowWindowState(*this, hScrollBar, vScrollBar);
}

}  // namespace nivra
