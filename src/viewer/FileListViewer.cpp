#include "viewer/FileListViewer.h"

#include <algorithm>

#include "catalog/CatalogJob.h"
#include "config/Commands.h"
#include "config/Debug.h"
#include "config/KeyTable.h"
#include "config/Messages.h"
#include "filelist/EntryParser.h"
#include "filelist/FileArea.h"
#include "filelist/ListStore.h"
#include "freq/Freq.h"
#include "platform/FileNameText.h"
#include "platform/Paths.h"
#include "tui/core/Commands.h"
#include "tui/core/FormatStr.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"
#include "viewer/AreaIndicator.h"
#include "viewer/FileWindow.h"
#include "viewer/ListText.h"
#include "viewer/LoadingListStore.h"

namespace nivra {

namespace {

constexpr std::string_view kInit = "ListVie2/TFileListViewer.Init";
constexpr std::string_view kDone = "ListVie2/TFileListViewer.Done";
constexpr int msgErrorReading = 6;
// Page step of the horizontal bar, and how far past the longest line the
// view may scroll.
constexpr int32_t kHPageStep = 8;
constexpr int32_t kHOverscroll = 3;

// The viewer of the desktop's current window, when that is a list window.
TFileListViewer* ActiveViewer() {
    if (!TProgram::deskTop) return nullptr;
    auto* window = dynamic_cast<TFileWindow*>(TProgram::deskTop->Current());
    return window ? window->Viewer() : nullptr;
}

}  // namespace

TFileListViewer::TFileListViewer(const TRect& bounds, const std::string& listPath, TScrollBar* aHScrollBar,
                                 TScrollBar* aVScrollBar, TAreaIndicator* indicator, bool fromArchive)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), Indicator(indicator) {
    DebugTrace(kInit, "Starting filelist viewer, RAM " + FreeRam());
    DebugTrace(kInit, "Inherited init passed, RAM " + FreeRam());
    growMode = gfGrowHiX | gfGrowHiY;
    pageHomeEnd = true;
    SetRange(0);
    Keys = std::make_unique<KeyTable>(CreateKeyTable(ViewerDefaultKeys()));
    LoadKeys(*Keys, "VIEWER");
    AddViewerFallbackKeys(*Keys);
    DebugTrace(kInit, "KeyTable loaded, RAM " + FreeRam());
    LoadList(listPath, fromArchive);
    DebugTrace(kInit, "Init Ok, RAM" + FreeRam());
}

void TFileListViewer::LoadList(const std::string& listPath, bool fromArchive) {
    const TViewerGlobals& globals = ViewerGlobals();
    // The name the list is known by; "\" separates too, for DOS-style paths.
    const std::string nameExt = BaseName(SlashPath(listPath));
    StoreOptions = globals.StoreOptions;
    Settings = globals.Defaults;
    const int section = ApplyListSection(Settings, StoreOptions, nameExt);
    if (section >= 0)
        DebugTrace(kInit, "Special settings for filelist " + ShownFileName(nameExt) +
                              " Section id=" + std::to_string(section));
    const ParserSwitches switches = ParserSwitchesFor(Settings);
    // The address fields of the dialogs read short forms as the list most
    // recently opened does.
    SetShortAddressMode(switches.shortAddress);
    Loaded = true;
    ListName = "(Untitled)";
    EraseList = fromArchive && globals.EraseImm;
    if (EraseList)
        StoreOptions |= loEraseList;
    else
        StoreOptions &= ~uint32_t{loEraseList};
    DebugTrace(kInit,
               "Initializing caching system, options=" + std::to_string(StoreOptions) + " RAM " + FreeRam());
    List = TLoadingListStore::Open(listPath, StoreOptions, switches, globals.PreviewFrom);
    if (List && List->IsLoaded()) {
        AfterLoad(nameExt);
        DebugTrace(kInit, "file loaded succesfuly, RAM" + FreeRam());
        DebugTrace(kInit, "filelist view size " + std::to_string(List->MaxLineLen()) + "x" +
                              std::to_string(List->LineCount()));
        if (!ListLoading()) WholeListLoaded();
        return;
    }
    ShowLoadError(listPath);
}

void TFileListViewer::ShowLoadError(const std::string& listPath) {
    // The reason goes on a line of its own, centred as the message is; a
    // path longer than a line of the box is shown by its end, or its
    // wrapped lines would push the reason out of the box.
    constexpr std::size_t kBoxTextWidth = kMessageBoxWidth - 5;
    TShownText path;
    ShowFileName(listPath, path);
    TShownText text = FormatShown(Message(msgErrorReading), {PathFittingWidth(path, kBoxTextWidth)});
    const std::string why = List ? List->LoadErrorText() : "";
    if (!why.empty()) text.cells += "\r\x03" + why;
    MessageBox(text, mfError | mfOKButton);
    Loaded = false;
    DebugTrace(kInit, "error loading filelist, RAM " + FreeRam());
}

void TFileListViewer::AfterLoad(const std::string& nameExt) {
    if (Settings.To.Zone != 0) List->Addresses.AddAddress(Settings.To);
    // The store decided the page before it parsed the entries.
    TakeStorePage(Settings, List->Switches().page);
    DebugTrace(kInit, std::string("Code page ") + CodePageName(Settings.ShownPage) +
                          (Settings.PageGuessed ? " (guessed)" : ""));
    TaggedCount = 0;
    TaggedBytes = 0;
    SearchRec.reset();
    DfsMode = List->Header().AreasWithAddresses == 1;
    ListName = nameExt;
    FilterRows.Clear();
    SetRange(List->LineCount());
    widestCells_ = WidestLineCells(Settings.ShownPage, List->Bytes(), List->MaxLineLen(), kMaxLineLen);
    SetHScrollRange();
}

TFileListViewer::~TFileListViewer() {
    DebugTrace(kDone, "Shutting filelist down, RAM " + FreeRam());
    // The index written here keeps the tag marks of freqs still pending;
    // the freq manager is told where, so that it can settle those marks
    // once the freqs are written or discarded.
    TListClosed closed;
    // The recording reads the list: it ends before the list goes.
    catalogJob_.reset();
    ReleaseFreqOrigin();
    if (List) {
        List->Done();
        const TIndexWrite kept = List->IndexWriteResult();
        if (kept == TIndexWrite::Written || kept == TIndexWrite::UpToDate)
            closed = {ListName, List->IndexName()};
    }
    List.reset();
    Keys.reset();
    // The status line forgets this viewer; during the program's own
    // shutdown there may be nobody left to tell.
    if (TProgram::application) {
        if (!closed.IndexName.empty()) message(TProgram::application, evBroadcast, cmListClosed, &closed);
        message(TProgram::application, evBroadcast, cmViewerChanged, nullptr);
        // A list window still in front (it took over as this one closed,
        // or never left the front) announced itself before this nil: it
        // speaks again, or a shown list would sit under "No file loaded".
        TFileListViewer* shown = ActiveViewer();
        if (shown && shown != this) shown->UpdateIndicator();
    }
    DebugTrace(kDone, "Shutdown Ok, RAM " + FreeRam());
}

bool TFileListViewer::Valid(uint16_t command) {
    if (!TListViewer::Valid(command)) return false;
    if (command == cmClose || command == cmQuit) return true;
    return Loaded;
}

void TFileListViewer::FocusItem(int32_t item) {
    // Any move hides the search's block cursor.
    TView::SetState(sfCursorVis, false);
    hiddenFocus_ = -1;
    TListViewer::FocusItem(item);
}

void TFileListViewer::SetHScrollRange() {
    if (!hScrollBar || !List) return;
    const int32_t widest = widestCells_ >= 0 ? widestCells_ : int32_t{List->MaxLineLen()};
    const int32_t maxValue = std::max<int32_t>(0, widest - size.x + kHOverscroll);
    hScrollBar->SetParams(std::min(hScrollBar->value, maxValue), 0, maxValue, kHPageStep, 1);
}

void TFileListViewer::ChangeBounds(const TRect& bounds) {
    TListViewer::ChangeBounds(bounds);
    SetHScrollRange();
    if (vScrollBar) vScrollBar->SetStep(std::max(1, size.y - 1), 1);
    UpdateIndicator();
}

const TPalette* TFileListViewer::GetPalette() const {
    // Colours 1..20 onto the file window's entries 6..25 (the list colours).
    static const TPalette palette{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    return &palette;
}

void TFileListViewer::EnableAreaCommands() {
    TCommandSet areaCommands = TCommandSet::None();
    areaCommands += cmAreaList;
    areaCommands += cmPrevArea;
    areaCommands += cmNextArea;
    if (List && List->Areas.Count() > 0)
        EnableCommands(areaCommands);
    else
        DisableCommands(areaCommands);
}

void TFileListViewer::SetState(uint16_t aState, bool enable) {
    const bool refresh =
        GetState(sfActive) && ((aState == sfActive && !enable) || (aState != sfActive && enable));
    TListViewer::SetState(aState, enable);
    if (refresh) {
        EnableAreaCommands();
        EnableNewCommands();
        DrawView();
        UpdateIndicator();
    }
    if ((aState & sfActive) && Indicator) {
        if (enable)
            Indicator->Show();
        else
            Indicator->Hide();
    }
}

void TFileListViewer::UpdateIndicator() {
    // The status line describes the window the user works in: a viewer in
    // the background (resized by Tile, say) keeps quiet.
    if (TProgram::application && GetState(sfActive))
        message(TProgram::application, evBroadcast, cmViewerChanged, this);
    CurArea = AreaOfLine(FocusedLine());
    if (!Indicator) return;
    const TAreaRec* area = nullptr;
    if (List && CurArea >= 0 && CurArea < List->Areas.Count()) area = &List->Areas.At(CurArea);
    Indicator->SetData(area, Settings.ShownPage);
}

bool TFileListViewer::HasLine(int32_t line) const {
    return List && List->IsLoaded() && line >= 0 && line < List->LineCount() && (Filtered() || line < Range);
}

int32_t TFileListViewer::ListLines() const {
    if (!Filtered()) return Range;
    return List ? List->LineCount() : 0;
}

void TFileListViewer::SetWindowTitle(const TShownText& title) {
    // Only this viewer titles its window; in DFS mode every tag sends its
    // area's board, mostly the one already shown.
    if (owner && title.cells == shownTitle_.cells && title.wide == shownTitle_.wide) return;
    shownTitle_ = title;
    TShownText text = title;
    message(owner, evBroadcast, cmSetWindowTitle, &text);
}

TShownText TFileListViewer::TitleName() const {
    TShownText name;
    ShowFileName(ListName, name);
    return name;
}

}  // namespace nivra
