#pragma once
// TMenuBar: the top row: the menu titles side by side. cmMenu (F10) or
// Alt+hot letter opens it; a click on a title opens that menu. While no
// menu is open, keys bound to items (keyCode) become their commands.
// The bar owns its menu.

#include <memory>

#include "tui/views/MenuView.h"

namespace nivra {

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu aMenu);
    ~TMenuBar() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TRect GetItemRect(int index) const override;
    const TMenu& Menu() const { return *ownMenu_; }
    // Takes another menu in place of the one it shows (the texts of a
    // message file read after the bar was built); call it while closed.
    void SetMenu(TMenu aMenu);

protected:
    bool IsBar() const override { return true; }

private:
    // Re-queues the event that opened the bar and runs it; the chosen
    // command is queued for the program.
    void Open(TEvent& trigger);
    std::unique_ptr<TMenu> ownMenu_;
};

}  // namespace nivra
