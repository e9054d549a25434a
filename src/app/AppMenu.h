#pragma once
// The menu bar's menus, built from messages 20-54 as they stand when the
// bar is built (once, at start-up). No item has a shortcut text or a hot
// key of its own: keys reach the commands through the key tables.

#include "tui/views/Menu.h"

namespace nivra {

TMenu BuildAppMenu();

}  // namespace nivra
