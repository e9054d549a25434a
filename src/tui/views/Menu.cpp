/*
 * Builds menu entries by value, so that a whole menu can be written as nested calls.
 */
#include "tui/views/Menu.h"

namespace nivra {

TMenuItem MenuItem(std::string name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                   std::string param) {
    TMenuItem item;
    item.name = std::move(name);
    item.command = command;
    item.keyCode = keyCode;
    item.helpCtx = helpCtx;
    item.param = std::move(param);
    return item;
}

// The entry keeps command 0 and no key; with empty items IsSubMenu is false for it.
TMenuItem SubMenu(std::string name, std::vector<TMenuItem> items, uint16_t helpCtx) {
    TMenuItem item;
    item.name = std::move(name);
    item.helpCtx = helpCtx;
    item.subMenu = std::move(items);
    return item;
}

TMenuItem MenuLine() { return TMenuItem{}; }

}  // namespace nivra
