/*
 * Sizes, places and paints drop-down menu boxes, and runs one as a stand-alone popup. The size is
 * worked out from the items before the base view is constructed and then fitted into the given
 * bounds, so drawing and hit testing can both rely on item i lying in row i + 1. Following keys
 * and mouse is left to the modal loop inherited from TMenuView, which reads the same item
 * rectangles.
 */
#include "tui/views/MenuBox.h"

#include <algorithm>

#include "tui/views/Program.h"

namespace nivra {

namespace {

constexpr uint8_t kSubMenuArrow = 0x10;  // ►

// Frame pieces: top-left, top-right, bottom-left, bottom-right,
// horizontal, vertical, separator left and right.
constexpr uint8_t kBox[8] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4};

// bounds.a is the wanted corner and bounds.b the limit. With a.x = 70, a width of 20 and a limit
// of 80, the box moves from 70..90 to 60..80. A box larger than the limit starts at 0 and sticks
// out at the far side.
TRect FitBox(const TRect& bounds, TPoint s) {
    TRect r(bounds.a.x, bounds.a.y, bounds.a.x + s.x, bounds.a.y + s.y);
    if (r.b.x > bounds.b.x) r.Move(std::max(bounds.b.x - s.x, 0) - r.a.x, 0);
    if (r.b.y > bounds.b.y) r.Move(0, std::max(bounds.b.y - s.y, 0) - r.a.y);
    if (r.a.x < 0) r.Move(-r.a.x, 0);
    return r;
}

}  // namespace

TPoint TMenuBox::SizeFor(const std::vector<TMenuItem>& items) {
    int w = 10;
    for (const TMenuItem& item : items) {
        if (item.IsSeparator()) continue;
        // A name of 4 with a param of 2 gives 14: DrawItem puts the name in columns 3 to 6 and the
        // param in 9 and 10, so two blanks part them. Change these margins together with the
        // columns there.
        int l = CStrLen(item.name) + 6;
        if (item.IsSubMenu())
            l += 3;
        else if (!item.param.empty())
            l += CStrLen(item.param) + 2;
        w = std::max(w, l);
    }
    return {w, int(items.size()) + 2};
}

TMenuBox::TMenuBox(const TRect& bounds, std::vector<TMenuItem>* aItems, TMenuView* aParentMenu)
    : TMenuView(FitBox(bounds, SizeFor(*aItems)), aItems, aParentMenu) {
    state |= sfShadow;
    options |= ofPreProcess;
}

TRect TMenuBox::GetItemRect(int index) const { return TRect(2, index + 1, size.x - 2, index + 2); }

void TMenuBox::DrawItem(TDrawBuffer& b, int i, uint16_t frameColor) {
    const TMenuItem& item = (*items)[size_t(i)];
    if (item.IsSeparator()) {
        b.MoveChar(0, kBox[6], uint8_t(frameColor), 1);
        b.MoveChar(1, kBox[4], uint8_t(frameColor), size.x - 2);
        b.MoveChar(size.x - 1, kBox[7], uint8_t(frameColor), 1);
        return;
    }
    bool enabled = ItemEnabled(i);
    // The low byte picks the text colour, the high byte that of the hot letter. Disabled pairs
    // repeat one entry, so their letter does not stand out.
    uint16_t color = i == current ? GetColor(enabled ? 0x0604 : 0x0505) : GetColor(enabled ? 0x0301 : 0x0202);
    b.MoveChar(0, kBox[5], uint8_t(frameColor), 1);
    b.MoveChar(1, ' ', uint8_t(color), size.x - 2);
    b.MoveChar(size.x - 1, kBox[5], uint8_t(frameColor), 1);
    b.MoveCStr(3, item.name, color);
    if (item.IsSubMenu())
        b.MoveChar(size.x - 4, kSubMenuArrow, uint8_t(color), 1);
    else if (!item.param.empty())
        b.MoveStr(size.x - 3 - CStrLen(item.param), item.param, uint8_t(color));
}

void TMenuBox::Draw() {
    uint16_t frameColor = GetColor(1);
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveChar(0, kBox[0], uint8_t(frameColor), 1);
    b.MoveChar(1, kBox[4], uint8_t(frameColor), size.x - 2);
    b.MoveChar(size.x - 1, kBox[1], uint8_t(frameColor), 1);
    WriteLine(0, 0, size.x, 1, b);
    // Stops short of the bottom frame row even when the view is lower than its items need.
    for (int i = 0; i < Count() && i + 1 < size.y - 1; ++i) {
        DrawItem(b, i, frameColor);
        WriteLine(0, i + 1, size.x, 1, b);
    }
    b.MoveChar(0, kBox[2], uint8_t(frameColor), 1);
    b.MoveChar(1, kBox[4], uint8_t(frameColor), size.x - 2);
    b.MoveChar(size.x - 1, kBox[3], uint8_t(frameColor), 1);
    WriteLine(0, size.y - 1, size.x, 1, b);
}

TMenuPopup::TMenuPopup(const TRect& bounds, TMenu aMenu)
    : TMenuBox(bounds, &aMenu.items, nullptr), ownMenu_(std::move(aMenu)) {
    // The base was built on the parameter's items, since ownMenu_ did not exist yet. The pointer
    // must move to the member before the parameter dies.
    items = &ownMenu_.items;
}

TMenuPopup::~TMenuPopup() = default;

// The popup lives only for this call. Its limit is the program's lower right corner; without a
// program the result is 0, as for a cancelled menu.
uint16_t PopupMenuAt(TPoint where, TMenu menu) {
    TProgram* app = TProgram::application;
    if (app == nullptr) return 0;
    TRect r(where, app->size);
    auto popup = std::make_unique<TMenuPopup>(r, std::move(menu));
    return app->ExecView(popup.get());
}

}  // namespace nivra
