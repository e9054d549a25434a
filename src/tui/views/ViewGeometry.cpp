/*
 * Places, resizes and drags views. Locate clamps a size to SizeLimits and goes through
 * ChangeBounds to SetBounds, which stores origin and size and drops the wanted bounds. When an
 * owner changes size, GrownBounds moves the wanted bounds by growMode and FitBounds cuts them to
 * what fits; KeepWantedBounds must follow the placement, or the next resize starts from the cut
 * rectangle. Dragging loops over events, turns them into rectangles with DragRect and applies
 * these with Locate.
 */
#include <algorithm>
#include <climits>

#include "tui/core/Keys.h"
#include "tui/views/Group.h"
#include "tui/views/Screen.h"
#include "tui/views/View.h"

namespace nivra {

TRect TView::GetBounds() const { return TRect(origin, origin + size); }
TRect TView::GetExtent() const { return TRect(0, 0, size.x, size.y); }

TPoint TView::MakeGlobal(TPoint local) const {
    for (const TView* v = this; v != nullptr; v = v->owner) local += v->origin;
    return local;
}

TPoint TView::MakeLocal(TPoint global) const {
    for (const TView* v = this; v != nullptr; v = v->owner) global -= v->origin;
    return global;
}

void TView::SetBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
    hasWanted_ = false;
}

void TView::KeepWantedBounds(const TRect& wanted) {
    // With equal bounds nothing needs remembering, and WantedBounds falls back to the current
    // ones.
    hasWanted_ = wanted != GetBounds();
    wanted_ = wanted;
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::SizeLimits(TPoint& min, TPoint& max) const {
    min = {0, 0};
    if (owner != nullptr)
        max = owner->size;
    else
        max = {INT_MAX, INT_MAX};
}

void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow; with a minimum of 16 in an owner 10 wide, the width becomes 16.
    bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), min.y, std::max(min.y, max.y));
    if (bounds == GetBounds()) return;
    ChangeBounds(bounds);
    TScreen::Invalidate();
}

void TView::MoveTo(int x, int y) { Locate(TRect(x, y, x + size.x, y + size.y)); }

void TView::GrowTo(int x, int y) { Locate(TRect(origin.x, origin.y, origin.x + x, origin.y + y)); }

namespace {

// One coordinate after the owner grew by d from s - d to s.
void GrowEdge(int& edge, int s, int d, uint8_t mode) {
    if (mode & gfGrowRel) {
        int old = s - d;
        // Adding half of old rounds the quotient: edge 7 in an owner going from 80 to 100 gives
        // (700 + 40) / 80 = 9. An old size of zero leaves the edge alone and avoids the division.
        if (old > 0) edge = (edge * s + (old >> 1)) / old;
    } else {
        edge += d;
    }
}

}  // namespace

TRect TView::GrownBounds(TPoint delta) const {
    TRect bounds = WantedBounds();
    if (growMode == 0) return bounds;
    // The owner must already have its new size here, because GrowEdge derives the old one as s -
    // d. gfGrowRel alone moves nothing, since each edge still needs its own bit.
    TPoint s = owner != nullptr ? owner->size : size;
    if (growMode & gfGrowLoX) GrowEdge(bounds.a.x, s.x, delta.x, growMode);
    if (growMode & gfGrowHiX) GrowEdge(bounds.b.x, s.x, delta.x, growMode);
    if (growMode & gfGrowLoY) GrowEdge(bounds.a.y, s.y, delta.y, growMode);
    if (growMode & gfGrowHiY) GrowEdge(bounds.b.y, s.y, delta.y, growMode);
    return bounds;
}

namespace {

// One axis of a fitted view: its start and length in an owner of length s.
void FitAxis(int& a, int& b, int need, int s, bool centre) {
    // An axis already inside the owner is left as it is, so neither need nor centring applies to
    // it.
    if (a >= 0 && b <= s) return;
    // For 30 to 50 in an owner of 40 with need 10, the length stays 20; the start is clamped to
    // 20, or becomes 10 when centred.
    const int len = std::max(std::min(b - a, s), need);
    if (len > s)
        a = 0;  // cannot fit even shrunk: the start stays in sight
    else if (centre)
        a = (s - len) / 2;
    else
        a = std::clamp(a, 0, s - len);
    b = a + len;
}

}  // namespace

TRect TView::FitBounds(TRect bounds) const {
    if (options & ofFitInOwner) {
        if (owner == nullptr) return bounds;
        const TPoint need = MinFitSize();
        FitAxis(bounds.a.x, bounds.b.x, need.x, owner->size.x, options & ofCenterX);
        FitAxis(bounds.a.y, bounds.b.y, need.y, owner->size.y, options & ofCenterY);
        return bounds;
    }
    // A view that does not grow keeps its size: it is clipped, not
    // squeezed, and is whole again when the terminal grows back.
    if (growMode == 0) return bounds;
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), min.y, std::max(min.y, max.y));
    return bounds;
}

void TView::CalcBounds(TRect& bounds, TPoint delta) const { bounds = FitBounds(GrownBounds(delta)); }

void TView::FitIntoOwner() {
    // The bounds before fitting are taken first and stored last, as ChangeBounds drops any
    // remembered ones through SetBounds.
    const TRect wanted = GetBounds();
    const TRect fitted = FitBounds(wanted);
    if (fitted != wanted) ChangeBounds(fitted);
    KeepWantedBounds(wanted);
}

TPoint TView::MinFitSize() const {
    TPoint min, max;
    SizeLimits(min, max);
    return min;
}

namespace {

// Places a view of size s at p within limits as the drag mode allows.
TRect DragRect(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, uint8_t mode) {
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // Keeps at least one column inside the limits even without limit bits: width 10 within 0 to 80
    // may start from -9 to 79. The size is clamped first because these ranges depend on it.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    return TRect(p.x, p.y, p.x + s.x, p.y + s.y);
}

}  // namespace

void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.what == evMouseDown)
        DragByMouse(event, mode, limits, minSize, maxSize);
    else
        DragByKeys(event, mode, limits, minSize, maxSize);
    SetState(sfDragging, false);
}

void TView::DragByMouse(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize) {
    auto local = [this](TPoint g) { return owner != nullptr ? owner->MakeLocal(g) : g; };
    if (mode & dmDragMove) {
        // The offset between origin and pointer stays fixed for the drag: origin (10,5) pressed at
        // (13,5) gives (-3,0), so a pointer at (20,8) asks for the place (17,8).
        TPoint grip = origin - local(event.mouse.where);
        do {
            TPoint p = local(event.mouse.where) + grip;
            Locate(DragRect(p, size, limits, minSize, maxSize, mode));
        } while (MouseEvent(event, evMouseMove));
    } else {
        TPoint grip = size - local(event.mouse.where);
        do {
            TPoint s = local(event.mouse.where) + grip;
            Locate(DragRect(origin, s, limits, minSize, maxSize, mode));
        } while (MouseEvent(event, evMouseMove));
    }
}

void TView::DragByKeys(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize) {
    const TRect saved = GetBounds();
    for (;;) {
        GetEvent(event);
        // Without a program above, GetEvent would keep returning empty events and this loop would
        // never end.
        if (event.what == evNothing && !HasEventSource()) return;
        // A press outside the view ends the drag, keeps the current place and is swallowed.
        if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
            event.what = evNothing;
            break;
        }
        if (event.what != evKeyDown) continue;
        TPoint p = origin;
        TPoint s = size;
        bool grow = (mode & dmDragGrow) && (event.keyDown.shift & (kbLeftShift | kbRightShift));
        // Without dmDragMove the arrows resize even when Shift is up.
        if (!(mode & dmDragMove)) grow = true;
        TPoint& t = grow ? s : p;
        switch (event.keyDown.keyCode) {
            case kbLeft:
                --t.x;
                break;
            case kbRight:
                ++t.x;
                break;
            case kbUp:
                --t.y;
                break;
            case kbDown:
                ++t.y;
                break;
            case kbCtrlLeft:
                t.x -= 8;
                break;
            case kbCtrlRight:
                t.x += 8;
                break;
            case kbHome:
                p.x = limits.a.x;
                break;
            case kbEnd:
                p.x = limits.b.x - s.x;
                break;
            case kbPgUp:
                p.y = limits.a.y;
                break;
            case kbPgDn:
                p.y = limits.b.y - s.y;
                break;
            case kbEnter:
                event.what = evNothing;
                return;
            case kbEsc:
                Locate(saved);
                event.what = evNothing;
                return;
            default:
                continue;
        }
        Locate(DragRect(p, s, limits, minSize, maxSize, mode));
    }
}

}  // namespace nivra
