/*
 * Runs a menu modally at a screen point and returns its command; a missing desktop, an empty menu
 * and a zero result all come back as cmCancel.
 */
#include "viewer/PopupMenu.h"

#include "tui/core/Commands.h"
#include "tui/views/Desktop.h"
#include "tui/views/MenuBox.h"
#include "tui/views/Program.h"
#include "viewer/ProgressText.h"

namespace nivra {

uint16_t PopupMenu(const TMenu& menu, TPoint where) {
    TDesktop* desk = TProgram::deskTop;
    if (!desk || menu.items.empty()) return cmCancel;
    const TPoint boxSize = TMenuBox::SizeFor(menu.items);
    // PopupOrigin needs one coordinate system, hence the desktop-local point.
    const TPoint at = PopupOrigin(boxSize, desk->MakeLocal(where), desk->GetExtent());
    TMenuPopup box(TRect(at, at + boxSize), menu);
    const uint16_t command = desk->ExecView(&box);
    return command != 0 ? command : uint16_t{cmCancel};
}

}  // namespace nivra
