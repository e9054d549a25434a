#include <algorithm>

#include "tui/core/Keys.h"
#include "tui/views/ListViewer.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

namespace {

enum class Move { By, PageTop, PageBottom, First, Last };

struct KeyMove {
    uint16_t key;
    Move kind;
    int lines;  // for Move::By: lines, or pages when `paged`
    bool paged;
    bool multiColumnOnly;
};

// The list's own keys; everything else is left to the owner (and the
// horizontal scroll bar).
constexpr KeyMove kKeyMoves[] = {
    {kbUp, Move::By, -1, false, false},         {kbDown, Move::By, 1, false, false},
    {kbPgUp, Move::By, -1, true, false},        {kbPgDn, Move::By, 1, true, false},
    {kbHome, Move::PageTop, 0, false, false},   {kbEnd, Move::PageBottom, 0, false, false},
    {kbCtrlPgUp, Move::First, 0, false, false}, {kbCtrlPgDn, Move::Last, 0, false, false},
    {kbLeft, Move::By, -1, false, true},  // a column (size.y items)
    {kbRight, Move::By, 1, false, true},
};

constexpr int kWheelLines = 3;

}  // namespace

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown:
            HandleMouse(event);
            break;
        case evMouseWheel:
            FocusItemNum(int32_t(std::clamp<int64_t>(
                int64_t(Focused) + (event.mouse.wheel == MouseWheel::Up ? -kWheelLines : kWheelLines), 0,
                INT32_MAX)));
            ClearEvent(event);
            break;
        case evKeyDown:
            if (HandleKey(event)) ClearEvent(event);
            break;
        case evBroadcast:
            HandleBroadcast(event);
            break;
        default:
            break;
    }
}

bool TListViewer::HandleKey(TEvent& event) {
    if (event.keyDown.charCode == ' ' && Focused < Range) {
        SelectItem(Focused);
        return true;
    }
    for (const KeyMove& k : kKeyMoves) {
        if (k.key != event.keyDown.keyCode || (k.multiColumnOnly && numCols == 1)) continue;
        int64_t page = int64_t(size.y) * numCols;
        int64_t target = Focused;
        switch (k.kind) {
            case Move::By:
                target += k.multiColumnOnly ? int64_t(k.lines) * size.y : k.paged ? k.lines * page : k.lines;
                break;
            case Move::PageTop:
                target = pageHomeEnd ? int64_t(TopItem) : 0;
                break;
            case Move::PageBottom:
                target = pageHomeEnd ? int64_t(TopItem) + page - 1 : int64_t(Range) - 1;
                break;
            case Move::First:
                target = 0;
                break;
            case Move::Last:
                target = int64_t(Range) - 1;
                break;
        }
        FocusItemNum(int32_t(std::clamp<int64_t>(target, 0, std::max<int64_t>(int64_t(Range) - 1, 0))));
        return true;
    }
    return false;
}

int32_t TListViewer::ItemAt(TPoint local) const {
    int col = std::clamp(local.x / ColWidth(), 0, numCols - 1);
    int64_t item = int64_t(TopItem) + int64_t(col) * size.y + local.y;
    return int32_t(std::clamp<int64_t>(item, 0, INT32_MAX));
}

void TListViewer::HandleMouse(TEvent& event) {
    const bool doubleClick = event.mouse.doubleClick;
    int32_t newItem = ItemAt(MakeLocal(event.mouse.where));
    do {
        TPoint m = MakeLocal(event.mouse.where);
        if (GetExtent().Contains(m)) {
            newItem = ItemAt(m);
        } else if (event.what == evMouseAuto && numCols == 1) {
            // Outside the view while held: scroll one line per repeat.
            if (m.y < 0 && Focused > 0)
                newItem = Focused - 1;
            else if (m.y >= size.y && Focused < Range - 1)
                newItem = Focused + 1;
        }
        if (newItem != Focused) FocusItemNum(newItem);
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (newItem != Focused) FocusItemNum(newItem);
    if (doubleClick && Focused < Range) SelectItem(Focused);
    ClearEvent(event);
}

// On a scaled bar one step is several items, and a focus a little past a
// bar value reads back as that value: the steps the user took move by
// exact items (an arrow one, a page the height less one), and no other
// change of the bar leaves the focus where it was.
int32_t TListViewer::BarTarget(int32_t delta) const {
    const TScrollBar::TStepTaken step = vScrollBar->StepTaken();
    const int64_t page = std::max(size.y * numCols - 1, 1);
    if (step.arrows != 0 || step.pages != 0)
        return int32_t(std::clamp<int64_t>(Focused + int64_t(step.arrows) + int64_t(step.pages) * page, 0,
                                           std::max(Range - 1, 0)));
    if (delta == 1 || delta == -1) return Focused + delta;
    const int32_t target = BarToItem(vScrollBar->value);
    if (delta > 0) return std::max(target, Focused + 1);
    return std::min(target, Focused - 1);
}

void TListViewer::HandleBroadcast(TEvent& event) {
    if (!(options & ofSelectable)) return;
    uint16_t cmd = event.message.command;
    if (cmd == cmScrollBarClicked &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar) &&
        event.message.infoPtr != nullptr) {
        Focus();
    } else if (cmd == cmScrollBarChanged && event.message.infoPtr != nullptr) {
        if (event.message.infoPtr == vScrollBar) {
            // Our own UpdateBar echoes here: only a value the bar did not
            // get from the focus moves it.
            const int32_t delta = vScrollBar->value - ItemToBar(Focused);
            if (delta != 0) FocusItemNum(BarTarget(delta));
        } else if (event.message.infoPtr == hScrollBar) {
            DrawView();
        }
    }
}

}  // namespace nivra
