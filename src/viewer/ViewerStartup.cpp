#include "config/Commands.h"
#include "config/Debug.h"
#include "config/Messages.h"
#include "filelist/ListStore.h"
#include "platform/FileNameText.h"
#include "tui/core/Commands.h"
#include "tui/core/Event.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Window.h"
#include "viewer/FileListViewer.h"
#include "viewer/LoadingListStore.h"

namespace nivra {

namespace {

constexpr int msgNoFileAreas = 12;
constexpr int msgEnteringDfs = 15;

TCommandSet StartupCommands() {
    TCommandSet set = TCommandSet::None();
    for (uint16_t cmd : {cmFindText, cmSearchAgain, cmSearchBack, cmSetFrom, cmSetCPS, cmFileInfo, cmSetTo,
                         cmGoToLine, cmFilter, cmClearFilter, uint16_t{cmTile}, uint16_t{cmCascade}})
        set += cmd;
    return set;
}

}  // namespace

// Everything but drawing and the broadcasts that tell the window about
// itself works on the whole list: keys, commands, the mouse, and the
// broadcasts that read or change lines. The first cmIdle of the active
// window takes it too (FirstIdle: its dialogs need areas and addresses).
bool TFileListViewer::NeedsWholeList(const TEvent& event) const {
    if (!ListLoading()) return false;
    // cmIdle reaches background windows too; FirstIdle takes the list.
    if (event.what == evCommand) return event.message.command != cmIdle;
    if (event.what & (evKeyDown | evMouse)) return true;
    if (event.what != evBroadcast) return false;
    switch (event.message.command) {
        case cmGetListAddresses:
        case cmFocusLine:
        case cmLineRequested:
        case cmForgetTag:
        case cmExpandMacros:
            return true;
        default:
            return false;
    }
}

bool TFileListViewer::ListLoading() const {
    const auto* preview = dynamic_cast<const TLoadingListStore*>(List.get());
    return preview && preview->Loading();
}

void TFileListViewer::FinishLoad() {
    auto* preview = dynamic_cast<TLoadingListStore*>(List.get());
    if (!preview || !preview->Loading()) return;
    std::unique_ptr<TLoadingListStore> whole = preview->TakeWhole();
    const std::string path = preview->FileName();
    const int32_t focused = Focused;
    const int32_t top = TopItem;
    List = std::move(whole);
    if (!List || !List->IsLoaded()) {
        SetRange(0);
        ShowLoadError(path);
        if (auto* window = dynamic_cast<TWindow*>(owner)) window->Close();
        return;
    }
    AfterLoad(ListName);
    TopItem = std::min(top, std::max(0, Range - 1));
    FocusItem(std::min(focused, std::max(0, Range - 1)));
    DrawView();
    UpdateIndicator();
    WholeListLoaded();
}

void TFileListViewer::WholeListLoaded() {
    DebugTrace("ListVie2/TFileListViewer.Init",
               "whole list loaded, " + std::to_string(List->LineCount()) + " lines, RAM " + FreeRam());
    // Compared with the catalog from the next idle cycle on.
    catalogPending_ = true;
}

// Runs once, when the list is loaded and its window is in front with the
// focus: the dialogs it opens need both, and say nothing of which list
// they are for.
void TFileListViewer::FirstIdle() {
    DebugTrace("ListVie2/TFileListViewer.HandleEvent", "Process 1st cmIdle, RAM " + FreeRam());
    FinishLoad();
    if (!Loaded) return;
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
