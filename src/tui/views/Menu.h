#pragma once
// Menu data: a TMenu is a list of items; an item is a command, a submenu
// or a separator (empty name). Names mark their hot letter with `~`; the
// param text is shown right-aligned (a shortcut such as "F3"). keyCode, when
// not kbNoKey, makes the menu bar run the command on that key while no menu
// is open. A disabled item is one whose command is disabled in the command
// set at the moment it is drawn or chosen.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/core/Commands.h"
#include "tui/core/Keys.h"

namespace nivra {

struct TMenuItem {
    std::string name;
    uint16_t command = 0;
    uint16_t keyCode = kbNoKey;
    uint16_t helpCtx = hcNoContext;
    std::string param;
    std::vector<TMenuItem> subMenu;  // non-empty: a submenu
    bool disabled = false;           // set from the command set when drawn

    bool IsSeparator() const { return name.empty(); }
    bool IsSubMenu() const { return !subMenu.empty(); }
};

struct TMenu {
    std::vector<TMenuItem> items;
    int defaultIndex = 0;  // the item highlighted when the menu opens
};

TMenuItem MenuItem(std::string name, uint16_t command, uint16_t keyCode = kbNoKey,
                   uint16_t helpCtx = hcNoContext, std::string param = {});
TMenuItem SubMenu(std::string name, std::vector<TMenuItem> items, uint16_t helpCtx = hcNoContext);
TMenuItem MenuLine();

}  // namespace nivra
