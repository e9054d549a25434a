#pragma once
// A local menu opened at a point (the freq manager's right click).

#include <cstdint>

#include "tui/core/Geometry.h"
#include "tui/views/Menu.h"

namespace nivra {

// Opens `menu` with its top-left corner at the global point `where`, kept
// inside the desktop (to the left of / above the point when it would stick
// out), runs it modally and returns the chosen command, cmCancel for none.
uint16_t PopupMenu(const TMenu& menu, TPoint where);

}  // namespace nivra
