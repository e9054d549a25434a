#include "tui/controls/Cluster.h"

#include <algorithm>
#include <any>

#include "platform/Cp866Case.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/core/Markers.h"
#include "tui/views/Group.h"

namespace nivra {

namespace {

// Cells taken by the icon in front of the text; the marker goes into the one at offset 2.
constexpr int kBoxWidth = 5;

// A cluster's data value from whatever integer type a record holds.
uint32_t AnyToUint(const std::any& a) {
    // any_cast matches only the exact stored type, so each integer type needs its own test. An int
    // of -1 becomes 0xFFFFFFFF, 64-bit values keep their low 32 bits, and a type not listed gives
    // 0.
    if (const auto* v = std::any_cast<uint32_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int>(&a)) return static_cast<uint32_t>(*v);
    if (const auto* v = std::any_cast<uint16_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int16_t>(&a)) return static_cast<uint32_t>(*v);
    if (const auto* v = std::any_cast<uint8_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&a)) return static_cast<uint32_t>(*v);
    if (const auto* v = std::any_cast<uint64_t>(&a)) return static_cast<uint32_t>(*v);
    return 0;
}

}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> aStrings)
    : TView(bounds), strings(std::move(aStrings)) {
    // `value` and `enableMask` have 32 bits, one for each item, so strings past the 32nd are
    // dropped.
    if (strings.size() > 32) strings.resize(32);
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    SetCursor(2, 0);
    ShowCursor();
}

const TPalette* TCluster::GetPalette() const {
    static const TPalette palette{dcClusterNormal, dcClusterSelected, dcClusterShortcut, dcClusterShortcut,
                                  dcClusterDisabled};
    return &palette;
}

void TCluster::GetData(TDataRecord& rec) const { rec.emplace_back(value); }

void TCluster::SetData(const TDataRecord& rec, size_t& pos) {
    if (pos < rec.size()) value = AnyToUint(rec[pos]);
    // Advances even when the record is too short, so that the controls after this one still count
    // their positions correctly.
    ++pos;
    DrawView();
}

void TCluster::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfFocused)) DrawView();
}

// Does nothing by default, so moving the cursor leaves `value` alone unless a derived class
// overrides this.
void TCluster::MovedTo(int) {}

void TCluster::SetButtonState(uint32_t mask, bool enable) {
    enableMask = enable ? (enableMask | mask) : (enableMask & ~mask);
    bool any = false;
    // Only existing items are looked at: mask bits beyond the last item do not keep the cluster
    // selectable.
    for (int i = 0; i < Count(); ++i) any = any || ButtonState(i);
    if (any) {
        options |= ofSelectable;
    } else {
        options &= uint16_t(~ofSelectable);
    }
    DrawView();
}

bool TCluster::ButtonState(int item) const {
    return item >= 0 && item < 32 && ((enableMask >> item) & 1u) != 0;
}

int TCluster::ColumnWidth(int column) const {
    // The minimum of 1 here and in the other layout methods prevents a division by zero when the
    // view has no height.
    const int rows = std::max(1, size.y);
    int widest = 0;
    // With 3 rows, column 1 holds items 3 to 5. If their widest text is 8 cells, the column is 8 +
    // 5 + 1 = 14 wide, the last cell being a gap.
    for (int i = column * rows; i < Count() && i < (column + 1) * rows; ++i) {
        widest = std::max(widest, CStrLen(strings[static_cast<std::size_t>(i)]));
    }
    return widest + kBoxWidth + 1;
}

TPoint TCluster::ItemOrigin(int item) const {
    const int rows = std::max(1, size.y);
    int x = 0;
    // With 3 rows, item 4 lies in column 1, row 1, so its x is the width of column 0.
    for (int c = 0; c < item / rows; ++c) x += ColumnWidth(c);
    return {x, item % rows};
}

int TCluster::FindSel(TPoint local) const {
    if (!GetExtent().Contains(local)) return -1;
    for (int i = 0; i < Count(); ++i) {
        const TPoint o = ItemOrigin(i);
        const int w = ColumnWidth(i / std::max(1, size.y));
        // The full column width counts, so a click on the blanks after a short text still hits its
        // item.
        if (local.y == o.y && local.x >= o.x && local.x < o.x + w) return i;
    }
    return -1;
}

void TCluster::DrawBox(std::string_view icon, uint8_t marker) {
    const uint16_t normal = GetColor(0x0301);
    const uint16_t focusedItem = GetColor(0x0402);
    const uint16_t disabled = GetColor(0x0505);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, ' ', static_cast<uint8_t>(normal & 0xFF), size.x);
        // Steps along one screen row: with 3 rows, row 1 shows items 1, 4, 7 and so on.
        for (int i = y; i < Count(); i += std::max(1, size.y)) {
            uint16_t colors = normal;
            if (!ButtonState(i)) {
                colors = disabled;
            } else if (i == sel && GetState(sfFocused)) {
                colors = focusedItem;
            }
            const int x = ItemOrigin(i).x;
            // Later columns lie further right still, so none of them can be visible.
            if (x >= size.x) break;
            b.MoveChar(x, ' ', static_cast<uint8_t>(colors & 0xFF), ColumnWidth(i / std::max(1, size.y)));
            b.MoveStr(x, icon, static_cast<uint8_t>(colors & 0xFF));
            if (Mark(i)) b.PutChar(x + 2, marker);
            b.MoveCStr(x + kBoxWidth, strings[static_cast<std::size_t>(i)], colors);
            if (ShowMarkers && i == sel && GetState(sfFocused)) b.PutChar(x, SpecialChars[0]);
        }
        WriteBuf(0, y, size.x, 1, b);
    }
    // `sel` and `strings` are public and may have changed since the last draw, so the cursor is
    // placed anew.
    UpdateCursor();
}

void TCluster::UpdateCursor() {
    const TPoint o = ItemOrigin(sel);
    SetCursor(o.x + 2, o.y);
}

void TCluster::MoveSel(int item) {
    // A refused move leaves `sel` as it was. Arrows, hot keys and clicks all come through here,
    // and MovedTo runs after `sel` is set, so an override sees the new item.
    if (item < 0 || item >= Count() || !ButtonState(item)) return;
    sel = item;
    MovedTo(sel);
    UpdateCursor();
    DrawView();
}

int TCluster::NextEnabled(int step) const {
    const int n = Count();
    int item = sel;
    do {
        // Adding n keeps the remainder from going negative: with 4 items, a step of -1 from item 0
        // gives 3. There must be at least one item, which HandleEvent checks before any key gets
        // here.
        item = (item + step + n) % n;
    } while (!ButtonState(item) && item != sel);
    return item;
}

int TCluster::HotKeyItem(const TEvent& event) const {
    // A plain letter is accepted only with the focus here or after the focused view has left it
    // unused; Alt with the letter needs neither.
    const bool plainAllowed =
        GetState(sfFocused) || (owner != nullptr && owner->phase == TGroup::phPostProcess);
    for (int i = 0; i < Count(); ++i) {
        const char c = HotKey(strings[static_cast<std::size_t>(i)]);
        if (c == 0 || !ButtonState(i)) continue;
        if (event.keyDown.keyCode == GetAltCode(c)) return i;
        if (plainAllowed && Cp866Upper(event.keyDown.charCode) == static_cast<uint8_t>(c)) return i;
    }
    return -1;
}

int TCluster::ArrowTarget(uint16_t keyCode) const {
    const int rows = std::max(1, size.y);
    const bool oneColumn = Count() <= rows;
    switch (keyCode) {
        case kbUp:
            return NextEnabled(-1);
        case kbDown:
            return NextEnabled(+1);
        case kbLeft:
            // With several columns, Left and Right neither wrap nor skip disabled items. With 3
            // rows and 7 items, Right from item 5 would reach 8 and so stays on 5; a disabled
            // target is refused by MoveSel.
            return oneColumn ? NextEnabled(-1) : (sel - rows >= 0 ? sel - rows : sel);
        case kbRight:
            return oneColumn ? NextEnabled(+1) : (sel + rows < Count() ? sel + rows : sel);
        default:
            return -1;
    }
}

void TCluster::HandleKey(TEvent& event) {
    const int hot = HotKeyItem(event);
    if (hot >= 0) {
        // If the focus cannot be moved here, nothing is pressed and the event stays uncleared.
        if (!Focus()) return;
        MoveSel(hot);
        Press(hot);
        DrawView();
        ClearEvent(event);
        return;
    }
    // The pre- and post-process options bring keys here in those phases too; arrows and space must
    // act only in the focused phase.
    if (!GetState(sfFocused) || owner == nullptr || owner->phase != TGroup::phFocused) return;
    const int target = ArrowTarget(event.keyDown.keyCode);
    if (target >= 0) {
        MoveSel(target);
        ClearEvent(event);
    } else if (event.keyDown.charCode == ' ') {
        Press(sel);
        DrawView();
        ClearEvent(event);
    }
}

void TCluster::HandleMouseDown(TEvent& event) {
    const int pressed = FindSel(MakeLocal(event.mouse.where));
    if (pressed < 0 || !ButtonState(pressed)) {
        ClearEvent(event);
        return;
    }
    MoveSel(pressed);
    // Uses up mouse events until the button is released; `event` then holds the release position,
    // which must lie on the item first pressed.
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    }
    if (FindSel(MakeLocal(event.mouse.where)) == pressed) {
        Press(pressed);
        DrawView();
    }
    ClearEvent(event);
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!(options & ofSelectable)) return;
    if (event.what == evMouseDown) {
        HandleMouseDown(event);
    } else if (event.what == evKeyDown && Count() > 0) {
        HandleKey(event);
    }
}

}  // namespace nivra
