#pragma once
// TMenuView: what the menu bar and menu boxes share. Execute() runs the
// menu modally (keyboard and mouse) and returns the chosen command, or 0
// when the menu was left with Esc or a click outside. Opening a submenu
// runs a TMenuBox for it from inside Execute; a box that is left with
// Left/Right hands the key back to the bar, which opens the neighbour.
// Disabled items (their command disabled) are drawn disabled and cannot be
// chosen.
//
// Colours: 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected
// disabled, 6 selected shortcut.

#include "tui/views/Menu.h"
#include "tui/views/View.h"

namespace nivra {

class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, std::vector<TMenuItem>* aItems, TMenuView* aParentMenu);

    uint16_t Execute() override;
    const TPalette* GetPalette() const override;
    uint16_t GetHelpCtx() const override;
    void HandleEvent(TEvent& event) override;

    // The enabled item whose hot letter is ch (any case), or -1.
    int FindItem(char ch) const;
    // The enabled item whose keyCode is key, searched through submenus;
    // nullptr when none.
    const TMenuItem* HotKey(uint16_t key) const;
    // Rectangle (local) of item i.
    virtual TRect GetItemRect(int index) const = 0;
    bool ItemEnabled(int index) const;

    std::vector<TMenuItem>* items;  // not owned: the bar's or popup's menu
    TMenuView* parentMenu;
    int current = -1;  // highlighted item, -1 none

protected:
    virtual bool IsBar() const { return false; }
    // Opens the submenu of item `current` and runs it; returns its result.
    uint16_t RunSubMenu(TEvent& pending);
    int ItemAtGlobal(TPoint where) const;
    void Step(int delta);
    int Count() const { return items != nullptr ? int(items->size()) : 0; }
    TMenuView* TopMenu();
    // Runs the view as the front modal view of the program and returns
    // the chosen command, or 0; a chosen enabled command is also put on the
    // queue when post is true.
    uint16_t RunModal(bool post);

private:
    enum class Action { Nothing, Return, Select };
    struct Run;
    void OnMouseDown(Run& run);
    void OnMouseUp(Run& run);
    void OnMouseMove(Run& run);
    void OnKey(Run& run);
    void OnHotLetter(Run& run);
    void TrackMouse(Run& run);
    bool MouseInOwner(TPoint where) const;
    bool MouseInMenus(TPoint where) const;
    void AfterAction(Run& run);
};

}  // namespace nivra
