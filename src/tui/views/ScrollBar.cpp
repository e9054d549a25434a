/*
 * Paints a scroll bar, maps its value to cells and back to parts, and keeps value and range
 * consistent. The setters all pass through SetParams, which clamps, asks for a repaint and then
 * reports a new value through ScrollDraw. Draw and PartAt both take the thumb's cell from
 * ThumbPos, so a click finds the thumb where it was painted.
 */
#include "tui/views/ScrollBar.h"

#include <algorithm>

#include "tui/core/Keys.h"
#include "tui/views/Group.h"

namespace nivra {

namespace {

// Arrow, arrow, page, thumb (code page 866 / PC glyphs).
constexpr uint8_t kVChars[4] = {0x1E, 0x1F, 0xB1, 0xFE};
constexpr uint8_t kHChars[4] = {0x11, 0x10, 0xB1, 0xFE};

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    growMode =
        size.x == 1 ? uint8_t(gfGrowLoX | gfGrowHiX | gfGrowHiY) : uint8_t(gfGrowLoY | gfGrowHiX | gfGrowHiY);
    eventMask |= evMouseWheel;
}

const TPalette* TScrollBar::GetPalette() const {
    static const TPalette palette{4, 5, 5};
    return &palette;
}

// Zero or negative on a bar of two cells or fewer, so callers test it before dividing or placing
// the thumb.
int TScrollBar::Length() const { return (IsVertical() ? size.y : size.x) - 2; }

// Rounds to the nearest cell: with 10 cells between the arrows and a range of 0..100, value 50
// gives (50 * 9 + 50) / 100 = 5, plus 1 for the arrow, so cell 6. The 64-bit arithmetic keeps a
// full 32-bit range from overflowing.
int TScrollBar::ThumbPos() const {
    int64_t r = int64_t(maxVal) - minVal;
    int len = Length();
    if (r <= 0 || len <= 1) return 1;
    return int(((int64_t(value) - minVal) * (len - 1) + r / 2) / r) + 1;
}

void TScrollBar::Draw() {
    const uint8_t* ch = IsVertical() ? kVChars : kHChars;
    int total = IsVertical() ? size.y : size.x;
    if (total <= 0) return;
    TDrawBuffer b(total);
    b.MoveChar(0, ch[2], uint8_t(GetColor(1)), total);
    b.MoveChar(0, ch[0], uint8_t(GetColor(2)), 1);
    b.MoveChar(total - 1, ch[1], uint8_t(GetColor(2)), 1);
    // On a two-cell bar ThumbPos still returns 1, which would paint over the second arrow.
    if (Length() > 0) b.MoveChar(ThumbPos(), ch[3], uint8_t(GetColor(3)), 1);
    if (IsVertical())
        for (int y = 0; y < total; ++y) {
            TDrawBuffer cell(1);
            cell.MoveChar(0, b[y].ch, b[y].attr, 1);
            WriteLine(0, y, 1, 1, cell);
        }
    else
        WriteLine(0, 0, total, 1, b);
}

void TScrollBar::SetParams(int32_t aValue, int32_t aMin, int32_t aMax, int32_t aPgStep, int32_t aArStep) {
    if (aMax < aMin) aMax = aMin;
    aValue = std::clamp(aValue, aMin, aMax);
    bool changed = aValue != value;
    if (changed || aMin != minVal || aMax != maxVal) DrawView();
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    // Comes last, so that an owner reading the bar during the broadcast finds the new value, range
    // and steps. A change of range alone repaints without a broadcast.
    if (changed) ScrollDraw();
}

void TScrollBar::SetValue(int32_t aValue) { SetParams(aValue, minVal, maxVal, pgStep, arStep); }
void TScrollBar::SetRange(int32_t aMin, int32_t aMax) { SetParams(value, aMin, aMax, pgStep, arStep); }
void TScrollBar::SetStep(int32_t aPgStep, int32_t aArStep) {
    SetParams(value, minVal, maxVal, aPgStep, aArStep);
}

void TScrollBar::ScrollDraw() { message(owner, evBroadcast, cmScrollBarChanged, this); }

// Relies on the numbering of ScrollPart: bit 1 marks a page part, bit 0 the forward direction.
// sbPageDown (7) gives +pgStep, sbUpArrow (4) gives -arStep.
int32_t TScrollBar::ScrollStep(int part) const {
    int32_t step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

// Looks only along the bar, so a pointer that drifts sideways keeps its part, and one beyond an
// end counts as that end's arrow.
int TScrollBar::PartAt(TPoint local) const {
    int along = IsVertical() ? local.y : local.x;
    int total = IsVertical() ? size.y : size.x;
    int base = IsVertical() ? sbUpArrow : sbLeftArrow;
    if (along <= 0) return base;
    if (along >= total - 1) return base + 1;
    int thumb = ThumbPos();
    if (along == thumb) return sbIndicator;
    return along < thumb ? base + 2 : base + 3;
}

void FollowWindowState(const TView& view, TScrollBar* hBar, TScrollBar* vBar) {
    const bool show = view.GetState(sfActive) && view.GetState(sfVisible);
    for (TScrollBar* bar : {hBar, vBar})
        if (bar != nullptr) {
            if (show)
                bar->Show();
            else
                bar->Hide();
        }
}

}  // namespace nivra
