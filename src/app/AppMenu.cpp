/*
 * Produces the menu tree as plain data, afresh on each call: submenus whose items pair a text with
 * a command code and a help context. Texts come from the message table by number or from the
 * constants here, and are looked up during the call, so a changed message shows only after another
 * BuildAppMenu. Nothing here acts on a command or greys it; TNivraApp does both by command code.
 */
#include "app/AppMenu.h"

#include "config/Commands.h"
#include "config/HelpContexts.h"
#include "config/Messages.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"

namespace nivra {

namespace {

// For items whose text is in the message table; the rest call MenuItem with a constant. The text
// is fetched at once, so a message file must be read before this runs if its wording is to show.
TMenuItem Item(int message, uint16_t command, uint16_t helpCtx) {
    return MenuItem(Message(message), command, kbNoKey, helpCtx);
}

// Not in the message table: both builds' message files number their lines
// 1..62 and 1..63, and a text appended there would shift what a message
// file written for either build replaces.
const char* const kSearchAllItem = "Search a~l~l lists";
// The tildes enclose the hot letter, here N. It should differ from the letters of the other items
// in the same menu, table texts included, or typing it reaches only one of them.
const char* const kNodeInfoItem = "~N~ode info";
const char* const kNextNewItem = "~N~ext new file";
const char* const kPrevNewItem = "~P~revious new file";
const char* const kSelectNewItem = "S~e~lect new files";
const char* const kNewFilesItem = "New files of all ~b~oards";
const char* const kRequestsItem = "Re~q~uests";
const char* const kFilterItem = "F~i~lter";
const char* const kClearFilterItem = "~C~lear filter";
// Reachable without the grey + and - keys.
const char* const kSelectMaskItem = "~S~elect by mask";
const char* const kUnselectMaskItem = "~U~nselect by mask";

}  // namespace

// Each item carries its menu's help context, so F1 on an open menu shows
// that menu's topic.
TMenu BuildAppMenu() {
    // TNivraApp gives the result to a new bar in InitMenuBar and to the existing one on every
    // ReadConfig. Its GadgetLimits measures the right edge of the last submenu, so a longer title
    // or a further submenu leaves the gadgets fewer columns.
    TMenu menu;
    // Items appear in the order written, which need not follow the message numbers: the first menu
    // takes 25, 24, 23. To move an item, move its whole entry.
    menu.items = {
        SubMenu(
            Message(20),
            {Item(21, cmAbout, hcMenuInfo), Item(22, cmFileInfo, hcMenuInfo),
             MenuItem(kNodeInfoItem, cmNodeInfo, kbNoKey, hcMenuInfo), MenuLine(),
             Item(25, cmSetCPS, hcMenuInfo), Item(24, cmSetTo, hcMenuInfo), Item(23, cmSetFrom, hcMenuInfo)},
            hcMenuInfo),
        SubMenu(Message(26),
                {Item(27, cmFileOpen, hcMenuFile), Item(28, cmChangeDir, hcMenuFile),
                 Item(29, cmReadConfig, hcMenuFile), MenuLine(), Item(30, cmQuit, hcMenuFile)},
                hcMenuFile),
        SubMenu(Message(31),
                {Item(32, cmFreqList, hcMenuFreq), Item(33, cmFreqManual, hcMenuFreq), MenuLine(),
                 Item(34, cmFreqCreate, hcMenuFreq), Item(35, cmFreqDelete, hcMenuFreq), MenuLine(),
                 MenuItem(kSelectMaskItem, cmSelectMask, kbNoKey, hcMenuFreq),
                 MenuItem(kUnselectMaskItem, cmDeSelectMask, kbNoKey, hcMenuFreq), MenuLine(),
                 MenuItem(kRequestsItem, cmRequests, kbNoKey, hcMenuFreq)},
                hcMenuFreq),
        SubMenu(Message(36),
                {Item(37, cmPrevArea, hcMenuArea), Item(38, cmNextArea, hcMenuArea),
                 Item(39, cmAreaList, hcMenuArea), MenuLine(),
                 MenuItem(kNextNewItem, cmNextNew, kbNoKey, hcMenuArea),
                 MenuItem(kPrevNewItem, cmPrevNew, kbNoKey, hcMenuArea),
                 MenuItem(kSelectNewItem, cmSelectNew, kbNoKey, hcMenuArea),
                 MenuItem(kNewFilesItem, cmNewFiles, kbNoKey, hcMenuArea)},
                hcMenuArea),
        SubMenu(Message(40),
                {Item(41, cmFindText, hcMenuSearch), Item(42, cmSearchAgain, hcMenuSearch),
                 Item(43, cmSearchBack, hcMenuSearch), Item(44, cmGoToLine, hcMenuSearch), MenuLine(),
                 MenuItem(kFilterItem, cmFilter, kbNoKey, hcMenuSearch),
                 MenuItem(kClearFilterItem, cmClearFilter, kbNoKey, hcMenuSearch), MenuLine(),
                 MenuItem(kSearchAllItem, cmSearchAll, kbNoKey, hcMenuSearch)},
                hcMenuSearch),
        SubMenu(Message(45),
                {Item(46, cmResize, hcMenuWindows), Item(47, cmZoom, hcMenuWindows),
                 Item(48, cmNext, hcMenuWindows), Item(49, cmClose, hcMenuWindows),
                 Item(50, cmTile, hcMenuWindows), Item(51, cmCascade, hcMenuWindows)},
                hcMenuWindows),
        SubMenu(Message(52), {Item(53, cmContextHelp, hcMenuHelp), Item(54, cmPrevHelp, hcMenuHelp)},
                hcMenuHelp),
    };
    return menu;
}

}  // namespace nivra
