// The UI library's commands as the configuration names them (config/
// Commands.h, namespace ui) are the UI's own: a key bound in a key table
// must send what the menus and windows answer.

#include "config/Commands.h"
#include "tui/core/Commands.h"

namespace nivra {

static_assert(ui::cmQuit == cmQuit);
static_assert(ui::cmMenu == cmMenu);
static_assert(ui::cmClose == cmClose);
static_assert(ui::cmZoom == cmZoom);
static_assert(ui::cmResize == cmResize);
static_assert(ui::cmNext == cmNext);
static_assert(ui::cmTile == cmTile);
static_assert(ui::cmCascade == cmCascade);
static_assert(ui::cmFileOpen == cmFileOpen);
static_assert(ui::cmChangeDir == cmChangeDir);

}  // namespace nivra
