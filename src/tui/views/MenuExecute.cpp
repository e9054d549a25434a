// The modal loop shared by the menu bar and menu boxes. A box runs inside
// its parent's loop (RunSubMenu); keys and mouse actions that belong to a
// parent end the box and are put back on the queue for the parent.

#include <memory>

#include "tui/core/Keys.h"
#include "tui/views/Group.h"
#include "tui/views/MenuBox.h"
#include "tui/views/MenuView.h"

namespace nivra {

// The state of one Execute call. A nested box has its own, so levels talk only through the
// returned command and events put back on the queue.
struct TMenuView::Run {
    TEvent e;
    Action action = Action::Nothing;
    uint16_t result = 0;
    // Lets AfterAction open the highlighted submenu without a Select, so that stepping along the
    // bar opens one menu after another.
    bool autoSelect = false;
    bool mouseActive = false;
    bool pressed = false;  // a press was seen by this view
};

// Off the items this clears the highlight, but mouseActive stays set once an item has been hit.
void TMenuView::TrackMouse(Run& run) {
    current = ItemAtGlobal(run.e.mouse.where);
    if (current >= 0) run.mouseActive = true;
}

void TMenuView::OnMouseDown(Run& run) {
    run.pressed = true;
    if (MouseInView(run.e.mouse.where) || MouseInOwner(run.e.mouse.where)) {
        TrackMouse(run);
        if (IsBar()) run.autoSelect = true;
    } else {
        run.action = Action::Return;  // a click outside closes the menu
    }
}

void TMenuView::OnMouseUp(Run& run) {
    TrackMouse(run);
    // The title belongs to the parent, so TrackMouse has just found nothing here. Step(1) from -1
    // highlights the first item that is not a separator.
    if (MouseInOwner(run.e.mouse.where)) {
        current = -1;  // released on the title that opened this box: stay open
        Step(1);
    } else if (current >= 0) {
        run.action = Action::Select;
    } else if (!run.pressed && !run.mouseActive) {
        // The release of the click that opened a popup here: keep it open.
    } else if (run.mouseActive || MouseInView(run.e.mouse.where)) {
        run.action = Action::Return;
    } else if (Count() > 0) {
        current = -1;
        Step(1);
    }
}

void TMenuView::OnMouseMove(Run& run) {
    if (run.e.mouse.buttons == 0) return;
    TrackMouse(run);
    // Leaving the box is not enough to close it: the pointer must be over an ancestor. A drag
    // across the empty desktop only drops the highlight.
    if (!(MouseInView(run.e.mouse.where) || MouseInOwner(run.e.mouse.where)) &&
        MouseInMenus(run.e.mouse.where))
        run.action = Action::Return;  // the parent takes over
}

// A plain letter is looked up in this menu, Alt+letter in the topmost one. When neither names an
// item, the key is tried as a shortcut throughout the whole menu tree.
void TMenuView::OnHotLetter(Run& run) {
    TMenuView* target = this;
    char ch = GetAltChar(run.e.keyDown.keyCode);
    if (ch == 0)
        ch = char(run.e.keyDown.charCode);
    else
        target = TopMenu();
    int p = target->FindItem(ch);
    if (p < 0) {
        const TMenuItem* item = TopMenu()->HotKey(run.e.keyDown.keyCode);
        if (item != nullptr) {
            run.result = item->command;
            run.action = Action::Return;
        }
    } else if (target == this) {
        if (IsBar()) run.autoSelect = true;
        run.action = Action::Select;
        current = p;
    } else if (parentMenu != target || parentMenu->current != p) {
        run.action = Action::Return;  // the bar opens another menu
    }
}

void TMenuView::OnKey(Run& run) {
    switch (run.e.keyDown.keyCode) {
        case kbUp:
        case kbDown:
            if (!IsBar())
                Step(run.e.keyDown.keyCode == kbDown ? 1 : -1);
            else if (run.e.keyDown.keyCode == kbDown)
                run.autoSelect = true;
            break;
        case kbLeft:
        case kbRight:
            // A box gives Left and Right up to its parent. Through nested boxes the key climbs to
            // the top menu, which steps; a bar with autoSelect set then opens the neighbour.
            if (parentMenu == nullptr)
                Step(run.e.keyDown.keyCode == kbRight ? 1 : -1);
            else
                run.action = Action::Return;
            break;
        case kbHome:
        case kbEnd:
            if (!IsBar()) {
                current = -1;
                Step(run.e.keyDown.keyCode == kbEnd ? -1 : 1);
            }
            break;
        case kbEnter:
            if (IsBar()) run.autoSelect = true;
            run.action = Action::Select;
            break;
        case kbEsc:
            run.action = Action::Return;
            // In a box directly under the bar the Esc is kept and put back, so it closes the bar
            // too. In a deeper box it is used up and closes just that level.
            if (parentMenu == nullptr || !parentMenu->IsBar()) ClearEvent(run.e);
            break;
        default:
            OnHotLetter(run);
            break;
    }
}

uint16_t TMenuView::RunSubMenu(TEvent& pending) {
    // Put back so that the new box reads the same press or drag and can track it from the start.
    if (pending.what & (evMouseDown | evMouseMove)) PutEvent(pending);
    TRect r = GetItemRect(current);
    r.a.x += origin.x;
    // Must come before r.b is overwritten with the limit. For item 2 of a box at (9, 1) the local
    // rectangle starts at (2, 3) and ends at row 4, so the submenu's corner is (11, 5).
    r.a.y = r.b.y + origin.y;
    r.b = owner != nullptr ? owner->size : TPoint{r.a.x + 1, r.a.y + 1};
    if (IsBar()) --r.a.x;
    auto box = std::make_unique<TMenuBox>(r, &(*items)[size_t(current)].subMenu, this);
    TGroup* host = owner;
    return host != nullptr ? host->ExecView(box.get()) : 0;
}

void TMenuView::AfterAction(Run& run) {
    // autoSelect alone opens submenus; a command is taken only on a real Select, so moving the
    // highlight never runs one.
    bool open = run.action == Action::Select || (run.action == Action::Nothing && run.autoSelect);
    if (open && current >= 0 && current < Count()) {
        const TMenuItem& item = (*items)[size_t(current)];
        if (item.IsSubMenu())
            run.result = RunSubMenu(run.e);
        else if (run.action == Action::Select && ItemEnabled(current))
            run.result = item.command;
    }
    // A command from a nested box arrives here as well, so every level returns it in turn. A
    // disabled command is dropped to 0, and the loop goes on unless the action was already Return.
    if (run.result != 0 && CommandEnabled(run.result)) {
        run.action = Action::Return;
        ClearEvent(run.e);
    } else {
        run.result = 0;
    }
}

uint16_t TMenuView::Execute() {
    Run run;
    // A valid highlight set before the call is kept; otherwise the first item that is not a
    // separator gets it.
    if (current < 0 || current >= Count() || (*items)[size_t(current)].IsSeparator()) {
        current = -1;
        Step(1);
    }
    do {
        run.action = Action::Nothing;
        GetEvent(run.e);
        switch (run.e.what) {
            case evMouseDown:
                OnMouseDown(run);
                break;
            case evMouseUp:
                OnMouseUp(run);
                break;
            case evMouseMove:
                OnMouseMove(run);
                break;
            case evKeyDown:
                OnKey(run);
                break;
            case evCommand:
                // cmMenu closes boxes level by level down to the top menu, which stays open with
                // nothing dropped down. Other commands close the top menu too.
                if (run.e.message.command == cmMenu) {
                    run.autoSelect = false;
                    if (parentMenu != nullptr) run.action = Action::Return;
                } else {
                    run.action = Action::Return;
                }
                break;
            default:
                break;
        }
        // Drawn before AfterAction, which may block in a submenu's own loop while this highlight
        // has to be visible.
        DrawView();
        AfterAction(run);
    } while (run.action != Action::Return);
    // A box passes its unused event to the parent; the top menu passes on commands only. A click
    // outside thus closes level after level and is then swallowed, not acted on by what lies under
    // it.
    if (run.e.what != evNothing && (parentMenu != nullptr || run.e.what == evCommand)) PutEvent(run.e);
    current = -1;
    DrawView();
    return run.result;
}

}  // namespace nivra
