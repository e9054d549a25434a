#include "app/AppMenu.h"

#include "config/Commands.h"
#include "config/Messages.h"
#include "tui/core/Commands.h"

namespace nivra {

namespace {

TMenuItem Item(int message, uint16_t command) { return MenuItem(Message(message), command); }

// Not in the message table: both builds' message files number their lines
// 1..62 and 1..63, and a text appended there would shift what a message
// file written for either build replaces.
const char* const kSearchAllItem = "Search a~l~l lists";

}  // namespace

TMenu BuildAppMenu() {
    TMenu menu;
    menu.items = {
        SubMenu(Message(20), {Item(21, cmAbout), Item(22, cmFileInfo), MenuLine(), Item(25, cmSetCPS),
                              Item(24, cmSetTo), Item(23, cmSetFrom)}),
        SubMenu(Message(26), {Item(27, cmFileOpen), Item(28, cmChangeDir), Item(29, cmReadConfig), MenuLine(),
                              Item(30, cmQuit)}),
        SubMenu(Message(31), {Item(32, cmFreqList), Item(33, cmFreqManual), MenuLine(), Item(34, cmFreqCreate),
                              Item(35, cmFreqDelete)}),
        SubMenu(Message(36), {Item(37, cmPrevArea), Item(38, cmNextArea), Item(39, cmAreaList)}),
        SubMenu(Message(40), {Item(41, cmFindText), Item(42, cmSearchAgain), Item(43, cmSearchBack),
                              Item(44, cmGoToLine), MenuLine(), MenuItem(kSearchAllItem, cmSearchAll)}),
        SubMenu(Message(45), {Item(46, cmResize), Item(47, cmZoom), Item(48, cmNext), Item(49, cmClose),
                              Item(50, cmTile), Item(51, cmCascade)}),
        SubMenu(Message(52), {Item(53, cmContextHelp), Item(54, cmPrevHelp)}),
    };
    return menu;
}

}  // namespace nivra
