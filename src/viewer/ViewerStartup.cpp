#include "config/Commands.h"
#include "config/Debug.h"
#include "config/Messages.h"
#include "filelist/ListStore.h"
#include "platform/FileNameText.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/MsgBox.h"
#include "viewer/ListVie2.h"

namespace nivra {

namespace {

constexpr int msgNoFileAreas = 12;
constexpr int msgEnteringDfs = 15;

TCommandSet StartupCommands() {
    TCommandSet set = TCommandSet::None();
    for (uint16_t cmd : {cmFindText, cmSearchAgain, cmSearchBack, cmSetFrom, cmSetCPS, cmFileInfo, cmSetTo,
                         cmGoToLine, uint16_t{cmTile}, uint16_t{cmCascade}})
        set += cmd;
    return set;
}

}  // namespace

// Runs once, when the list is loaded and its window is in front with the
// focus: the dialogs it opens need both, and say nothing of which list
// they are for.
void TFileListViewer::FirstIdle() {
    DebugTrace("ListVie2/TFileListViewer.HandleEvent", "Process 1st cmIdle, RAM " + FreeRam());
    IdleSeen = true;
    if (List && List->Areas.Count() > 0)
        EnableAreaCommands();
    else
        MessageBox(Message(msgNoFileAreas), mfWarning | mfOKButton);
    if (DfsMode) {
        MessageBox(Message(msgEnteringDfs), mfInformation | mfOKButton);
        TShownText title = TitleName();
        title.cells += " - DFS mode";
        SetWindowTitle(title);
    } else {
        SetTo();
    }
    // After the board's address is settled: restored freqs carry it.
    RestoreTags();
    EnableCommands(StartupCommands());
    DrawView();
    UpdateIndicator();
}

}  // namespace nivra
