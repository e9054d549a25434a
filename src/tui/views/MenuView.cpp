/*
 * Supplies the lookups and highlight moves that the modal loop in Execute builds on: finding items
 * by letter, key or position, stepping, and walking the chain of parent menus. The `current` index
 * is the shared state: the loop moves it, drawing shows it and the help context follows it. Items
 * are pointed to, not owned, so the vector has to outlive the view.
 */
#include "tui/views/MenuView.h"

#include "platform/Cp866Case.h"
#include "tui/core/DrawBuffer.h"
#include "tui/views/Group.h"
#include "tui/views/MenuBox.h"
#include "tui/views/Program.h"

namespace nivra {

TMenuView::TMenuView(const TRect& bounds, std::vector<TMenuItem>* aItems, TMenuView* aParentMenu)
    : TView(bounds), items(aItems), parentMenu(aParentMenu) {
    eventMask |= evBroadcast | evMouseUp | evMouseMove;
}

const TPalette* TMenuView::GetPalette() const {
    static const TPalette palette{2, 3, 4, 5, 6, 7};
    return &palette;
}

// The innermost highlighted item with a context of its own wins; then its ancestors are asked, and
// last this view's helpCtx.
uint16_t TMenuView::GetHelpCtx() const {
    for (const TMenuView* v = this; v != nullptr; v = v->parentMenu)
        if (v->current >= 0 && v->current < v->Count() &&
            (*v->items)[size_t(v->current)].helpCtx != hcNoContext)
            return (*v->items)[size_t(v->current)].helpCtx;
    return helpCtx;
}

bool TMenuView::ItemEnabled(int index) const {
    if (index < 0 || index >= Count()) return false;
    const TMenuItem& item = (*items)[size_t(index)];
    // A submenu counts as enabled even when all the commands inside it are disabled.
    return !item.IsSeparator() && (item.IsSubMenu() || CommandEnabled(item.command));
}

int TMenuView::FindItem(char ch) const {
    if (ch == 0) return -1;
    char up = Cp866Upper(ch);
    // The nivra:: prefix is needed, as the member HotKey would hide the free function.
    for (int i = 0; i < Count(); ++i)
        if (ItemEnabled(i) && nivra::HotKey((*items)[size_t(i)].name) == up) return i;
    return -1;
}

namespace {

// Depth first in item order. A disabled match is passed over, so a later enabled item with the
// same key can still be found.
const TMenuItem* FindKey(const std::vector<TMenuItem>& items, uint16_t key) {
    for (const TMenuItem& item : items) {
        if (item.IsSubMenu()) {
            if (const TMenuItem* p = FindKey(item.subMenu, key)) return p;
        } else if (!item.IsSeparator() && item.keyCode != kbNoKey && item.keyCode == key &&
                   TView::CommandEnabled(item.command)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

const TMenuItem* TMenuView::HotKey(uint16_t key) const {
    return items != nullptr && key != kbNoKey ? FindKey(*items, key) : nullptr;
}

TMenuView* TMenuView::TopMenu() {
    TMenuView* p = this;
    while (p->parentMenu != nullptr) p = p->parentMenu;
    return p;
}

// Disabled items are found too: they can be highlighted, though AfterAction will not choose them.
int TMenuView::ItemAtGlobal(TPoint where) const {
    TPoint m = MakeLocal(where);
    for (int i = 0; i < Count(); ++i)
        if (!(*items)[size_t(i)].IsSeparator() && GetItemRect(i).Contains(m)) return i;
    return -1;
}

void TMenuView::Step(int delta) {
    int n = Count();
    if (n == 0) return;
    // Without a highlight, forward starts before the first item and backward wraps from item 0 to
    // the last.
    int i = current < 0 ? (delta > 0 ? -1 : 0) : current;
    for (int k = 0; k < n; ++k) {
        // % keeps the sign in C++, hence the second one: with n = 5, i = 0 and delta = -1 it gives
        // -1, then 4. After n tries with only separators, current is left as it was.
        i = ((i + delta) % n + n) % n;
        if (!(*items)[size_t(i)].IsSeparator()) {
            current = i;
            return;
        }
    }
}

bool TMenuView::MouseInOwner(TPoint where) const {
    if (parentMenu == nullptr || parentMenu->current < 0) return false;
    return parentMenu->GetItemRect(parentMenu->current).Contains(parentMenu->MakeLocal(where));
}

bool TMenuView::MouseInMenus(TPoint where) const {
    for (const TMenuView* p = parentMenu; p != nullptr; p = p->parentMenu)
        if (p->MouseInView(where)) return true;
    return false;
}

uint16_t TMenuView::RunModal(bool post) {
    TGroup* host = owner != nullptr ? owner : TProgram::application;
    if (host == nullptr) return 0;
    uint16_t cmd = host->ExecView(this);
    // With post true the command is both queued and returned, so the caller must not carry out the
    // result as well.
    if (post && cmd != 0 && CommandEnabled(cmd)) PutEvent(TEvent::Command(cmd));
    return cmd;
}

void TMenuView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmCommandSetChanged)
        DrawView();  // disabled items are drawn from the command set
}

}  // namespace nivra
