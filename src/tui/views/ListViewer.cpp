/*
 * Keeps focus, scroll position and vertical bar of a multi-column list in step, and paints the
 * rows. SetRange, FocusItem and ChangeBounds all end in UpdateBar, which passes the focus to the
 * bar; the bar's change returns as a broadcast, and HandleBroadcast ignores it when the value
 * equals ItemToBar(Focused). Items run down one column, then on to the next, starting at TopItem.
 */
#include "tui/views/ListViewer.h"

#include <algorithm>

#include "tui/core/Markers.h"
#include "tui/views/Group.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

// numCols is raised to at least 1 because the step below and ColWidth divide by it.
TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), numCols(std::max(aNumCols, 1)) {
    options |= ofFirstClick | ofSelectable;
    // TGroup::DoHandle drops events outside eventMask, so without these bits neither the bars'
    // broadcasts nor the wheel would arrive.
    eventMask |= evBroadcast | evMouseWheel;
    if (vScrollBar != nullptr) vScrollBar->SetParams(0, 0, 0, std::max(size.y * numCols - 1, 1), 1);
    if (hScrollBar != nullptr) hScrollBar->SetStep(std::max(size.x / numCols, 1), 1);
}

const TPalette* TListViewer::GetPalette() const {
    static const TPalette palette{26, 26, 27, 28, 29};
    return &palette;
}

// Counts the divider cell. With 80 cells and 3 columns the width is 27, which puts dividers at 26,
// 53 and 80, the last just outside the view.
int TListViewer::ColWidth() const { return size.x / numCols + 1; }

std::string TListViewer::GetText(int32_t, int) const { return {}; }

bool TListViewer::IsSelected(int32_t item) const { return item == Focused; }

void TListViewer::SelectItem(int32_t) { message(owner, evBroadcast, cmListItemSelected, this); }

// Rounds down, while BarToItem rounds to nearest, so a trip there and back can shift an item: with
// Range 65535, item 3 gives bar value 1, which reads back as item 2.
int32_t TListViewer::ItemToBar(int32_t item) const {
    if (Range - 1 <= kMaxBarValue) return item;
    return int32_t(int64_t(std::max(item, 0)) * kMaxBarValue / (int64_t(Range) - 1));
}

int32_t TListViewer::BarToItem(int32_t barValue) const {
    if (Range - 1 <= kMaxBarValue) return barValue;
    return int32_t((int64_t(barValue) * (int64_t(Range) - 1) + kMaxBarValue / 2) / kMaxBarValue);
}

void TListViewer::UpdateBar() {
    if (vScrollBar == nullptr) return;
    int32_t page = std::max(size.y * numCols - 1, 1);
    int32_t maxBar = Range > 0 ? ItemToBar(Range - 1) : 0;
    // The page shrinks by the same scale as the items: 19 becomes 9 for Range 65535, and never
    // less than 1.
    if (Range - 1 > kMaxBarValue)
        page = std::max<int32_t>(1, int32_t(int64_t(page) * kMaxBarValue / (int64_t(Range) - 1)));
    vScrollBar->SetParams(ItemToBar(Focused), 0, maxBar, page, 1);
}

void TListViewer::SetRange(int32_t aRange) {
    Range = std::max(aRange, 0);
    Focused = std::clamp(Focused, 0, std::max(Range - 1, 0));
    TopItem = std::clamp(TopItem, 0, std::max(Range - 1, 0));
    UpdateBar();
    DrawView();
}

void TListViewer::FocusItem(int32_t item) {
    Focused = item;
    int32_t page = size.y * numCols;
    // With several columns TopItem stays at the top of a column. For 2 columns of 10 rows and
    // TopItem 0, item 25 gives 25 - 5 - 10 = 10, so the columns start at 10 and 20.
    if (item < TopItem)
        TopItem = numCols == 1 ? item : item - item % std::max(size.y, 1);
    else if (size.y > 0 && int64_t(item) >= int64_t(TopItem) + page)
        TopItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
    // A negative item is not rejected here and could otherwise pull TopItem below 0.
    TopItem = std::max(TopItem, 0);
    UpdateBar();
    DrawView();
}

void TListViewer::FocusItemNum(int32_t item) {
    if (Range <= 0) return;
    FocusItem(std::clamp(item, 0, Range - 1));
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    if (hScrollBar != nullptr) hScrollBar->SetStep(std::max(size.x / numCols, 1), hScrollBar->arStep);
    UpdateBar();
}

void TListViewer::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (!(aState & (sfSelected | sfActive | sfVisible))) return;
    FollowWindowState(*this, hScrollBar, vScrollBar);
    DrawView();
}

void TListViewer::Draw() {
    bool active = GetState(sfSelected | sfActive);
    uint8_t normal = uint8_t(GetColor(active ? 1 : 2));
    uint8_t focusedColor = uint8_t(GetColor(3));
    uint8_t selected = uint8_t(GetColor(4));
    uint8_t divider = uint8_t(GetColor(5));
    int indent = hScrollBar != nullptr ? hScrollBar->value : 0;
    int colWidth = ColWidth();
    for (int i = 0; i < size.y; ++i) {
        TDrawBuffer b(std::max(size.x + colWidth, 1));
        for (int j = 0; j < numCols; ++j) {
            int64_t item = int64_t(j) * size.y + i + TopItem;
            int cur = j * colWidth;
            uint8_t color = normal;
            int marker = 4;
            // In an inactive list the focused item falls through to IsSelected, whose default
            // draws it as selected. The Range test keeps an empty list from showing a focus on
            // item 0.
            if (active && item == Focused && Range > 0) {
                color = focusedColor;
                marker = 0;
                SetCursor(cur + 1, i);
            } else if (item < Range && IsSelected(int32_t(item))) {
                color = selected;
                marker = 2;
            }
            if (item < Range) color = ItemColor(int32_t(item), color);
            b.MoveChar(cur, ' ', color, colWidth);
            if (item < Range) {
                std::string text = GetText(int32_t(item), colWidth + indent);
                if (int(text.size()) > indent) {
                    b.MoveStr(cur + 1, std::string_view(text).substr(size_t(indent), size_t(colWidth)),
                              color);
                    // Indexes count from the start of the unscrolled text, hence the shift by
                    // indent.
                    for (const auto& [at, cp] : GetWide(int32_t(item)))
                        if (at >= indent && at < int(text.size()) && at - indent < colWidth)
                            b.PutWide(cur + 1 + at - indent, cp);
                }
                if (ShowMarkers) {
                    b.PutChar(cur, SpecialChars[marker]);
                    b.PutChar(cur + colWidth - 2, SpecialChars[marker + 1]);
                }
            } else if (i == 0 && j == 0) {
                b.MoveStr(cur + 1, "<empty>", uint8_t(GetColor(1)));
            }
            // Drawn last because the text can run over this cell and into the next column, whose
            // own fill then covers the rest.
            b.MoveChar(cur + colWidth - 1, 0xB3, divider, 1);
        }
        WriteLine(0, i, size.x, 1, b);
    }
}

}  // namespace nivra
