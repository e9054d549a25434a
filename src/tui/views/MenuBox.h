#pragma once
// TMenuBox: a framed, shadowed drop-down list of the items of one menu.
// Its bounds come from the items: wide enough for the widest name plus its
// param text, one row per item, placed at bounds.a (moved left/up to fit
// the owner).

#include "tui/views/MenuView.h"

namespace nivra {

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, std::vector<TMenuItem>* aItems, TMenuView* aParentMenu);

    void Draw() override;
    TRect GetItemRect(int index) const override;
    // The box's size for items: the widest name with its param text (or
    // submenu arrow) plus margins and frame; one row per item plus frame.
    static TPoint SizeFor(const std::vector<TMenuItem>& items);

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

private:
    TMenu ownMenu_;
};

// Runs a popup with the menu at global point `where` over the program and
// returns the chosen command (0 when cancelled); nothing is queued.
uint16_t PopupMenuAt(TPoint where, TMenu menu);

}  // namespace nivra
