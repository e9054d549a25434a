#pragma once
// TMenuBox: a framed, shadowed drop-down list of the items of one menu.
// Its bounds come from the items: wide enough for the widest name plus its
// param text, one row per item, placed at bounds.a (moved left/up to fit
// the owner).

#include "tui/views/MenuView.h"

namespace nivra {

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);

    void Draw() override;
    TRect GetItemRect(int index) const override;
    // The box's size for a menu: width = longest name + param + 8 (at least
    // 10), height = items + 2.
    static TPoint SizeFor(const TMenu& menu);

private:
    void DrawItem(TDrawBuffer& b, int i, uint16_t colors);
};

// TMenuPopup: a menu box that owns its menu, for local menus opened at a
// point (a right click). Run it with ExecView; the chosen command (0 for
// none) is its result; the caller puts it on the queue if it wants.
class TMenuPopup : public TMenuBox {
public:
    TMenuPopup(const TRect& bounds, TMenu aMenu);
    ~TMenuPopup() override;
    void HandleEvent(TEvent& event) override;

private:
    TMenu ownMenu_;
};

// Runs a popup with `items` at global point `where` on the program's
// desktop and returns the chosen command (0 when cancelled).
uint16_t PopupMenuAt(TPoint where, TMenu menu);

}  // namespace nivra
