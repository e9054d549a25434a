#pragma once
// The layer's command codes. The program's own codes live apart (190-230,
// 30000+, 61000+); the layer's internal broadcasts sit in 50-99 so the two
// sets never meet. Codes 0-255 can be disabled through the command set;
// higher codes are always enabled.

#include <cstdint>

namespace nivra {

enum : uint16_t {
    // Commands (evCommand), usually from menus, buttons or key tables.
    cmValid = 0,    // asked of Valid() before a view is inserted / executed
    cmQuit = 1,     // anyone -> program: end the main loop
    cmMenu = 3,     // key table (F10) -> menu bar: open the menu
    cmClose = 4,    // anyone -> focused window / modal dialog: close it
    cmZoom = 5,     // anyone -> focused window: zoom / unzoom
    cmResize = 6,   // anyone -> focused window: move and resize by keyboard
    cmNext = 7,     // anyone -> desktop: bring the backmost window to front
    cmPrev = 8,     // anyone -> desktop: send the front window to the back
    cmHelp = 9,     // status line / help key -> program
    cmOK = 10,      // buttons -> modal dialog: end with this command
    cmCancel = 11,  // buttons, Esc -> modal dialog: end with this command
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,  // Enter in a dialog -> the default button
    cmTile = 25,     // anyone -> program / desktop: tile tileable windows
    cmCascade = 26,  // anyone -> program / desktop: cascade tileable windows

    // Internal broadcasts (evBroadcast).
    cmReceivedFocus = 50,      // a view -> its owner after it got the focus (info: the view)
    cmReleasedFocus = 51,      // a view -> its owner after it lost the focus (info: the view)
    cmCommandSetChanged = 52,  // program idle -> everyone: enable/disable state changed
    cmScrollBarChanged = 53,   // scroll bar -> its owner: value changed (info: the bar)
    cmScrollBarClicked = 54,   // scroll bar -> its owner: pressed (info: the bar)
    cmSelectWindowNum = 55,    // program (Alt+digit) -> desktop: window number in infoLong
    cmListItemSelected = 56,   // list viewer -> its owner: item selected (info: the viewer)
    cmRecordHistory = 57,      // dialog closing -> history buttons: record the input line
    cmGrabDefault = 58,        // focused button -> dialog: I act on Enter now
    cmReleaseDefault = 59,     // focused button -> dialog: Enter back to the default button
    cmUpdateTitle = 60,        // anyone -> every frame: repaint the title (unanswered)

    // Standard file dialogs.
    cmFileOpen = 800,
    cmFileReplace = 801,
    cmFileClear = 802,
    cmFileInit = 803,
    cmChangeDir = 804,
    cmRevert = 805,
    cmFileFocused = 806,        // file list -> file dialog (info: the entry)
    cmFileDoubleClicked = 807,  // file list -> file dialog (info: the entry)
    cmDirFocused = 808,         // directory tree -> change-directory dialog (info: the tree)
};

// Help contexts of the layer's own.
enum : uint16_t {
    hcNoContext = 0,
    hcDragging = 1,  // shown while a window is moved or resized
};

}  // namespace nivra
