/*
 * Runs the application object: it opens the terminal, builds the screen's fixed views, reads the
 * configuration into them and answers the program-wide commands. Events enter through GetEvent,
 * which applies the global keys, help and the end signal, then pass HandleEvent, which applies the
 * main keys and offers the event to the views before acting itself. Idle refreshes command states
 * and gadgets between events. The palette, key tables and views must exist before the first
 * ReadConfig, because it writes into them.
 */
#include "app/NivraApp.h"

#include "app/AppHistory.h"

#include <cstdio>

#include "app/AboutBox.h"
#include "app/AppMenu.h"
#include "app/AppPalette.h"
#include "app/AppWiring.h"
#include "config/Commands.h"
#include "config/Config.h"
#include "config/Debug.h"
#include "config/HelpContexts.h"
#include "config/KeyTable.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "filelist/ListSettings.h"
#include "freq/OutboundWriter.h"
#include "freq/RequestLog.h"
#include "freq/RequestRecorder.h"
#include "gadgets/ClockView.h"
#include "gadgets/SystemGadgets.h"
#include "nodelist/NodelistSettings.h"
#include "platform/FileNameText.h"
#include "platform/Profile.h"
#include "process/Child.h"
#include "tui/core/Markers.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/term/TtyRestore.h"
#include "tui/views/Desktop.h"
#include "tui/views/MenuBar.h"
#include "tui/views/StatusLine.h"
#include "viewer/FileListViewer.h"
#include "viewer/KeyTranslate.h"
#include "viewer/NewFilesWindow.h"
#include "viewer/NodeInfo.h"
#include "viewer/RequestsWindow.h"
#include "viewer/SearchAllWindow.h"
#include "viewer/StatusView.h"

namespace nivra {

namespace {

constexpr const char* kWhere = "Nivra/TNivraApp";

// The method name is appended to the class name, giving for example "Nivra/TNivraApp.GetEvent".
void Trace(const char* method, const std::string& text) {
    DebugTrace(std::string(kWhere) + "." + method, text);
}

}  // namespace

// Runs while the argument for the base constructor is being made, so no member of this class
// exists yet and none may be used here.
std::unique_ptr<Terminal> TNivraApp::PreInit(const TerminalFactory& makeTerminal) {
    // The OS/2 build reads the configuration once more here, before the
    // start-up line and before the screen opens.
    if (IsOs2Build()) ReadConfigFile();
    std::puts("Initializing Turbo Vision library....");
    // The line may still sit in the stdout buffer; it has to be out before the factory takes over
    // the screen.
    std::fflush(stdout);
    std::unique_ptr<Terminal> terminal = makeTerminal();
    SetTraceScreenActive(true);
    return terminal;
}

// The order matters: ReadConfig skips a palette or key table that is not there and finds the freq
// manager by broadcast, so all three come first. The histories follow it because their limit is an
// [INTERFACE] setting.
TNivraApp::TNivraApp(const TerminalFactory& makeTerminal, TOpenWiring opening)
    : TApplication(PreInit(makeTerminal)), opening_(std::move(opening)) {
    // MOVEMOUSE is honoured by reading it: a terminal cannot place the
    // pointer, so nothing moves.
    if (IsOs2Build()) moveMouse_ = UpCaseCopy(ConfigString("[INTERFACE]", "MOVEMOUSE").value_or("")) == "YES";
    ReserveBottomRow(true);
    SetMinimumSize({kMinColumns, kMinRows});
    // Called from this constructor's body, where virtual calls already reach this class's
    // InitMenuBar and InitStatusLine. The palette is not made yet, so GetPalette answers with the
    // base class's until then.
    InitParts();
    // The empty desktop's help; a window or dialog on it brings its own.
    if (deskTop) deskTop->helpCtx = hcMainScreen;
    palette_ = std::make_unique<TPalette>(MakeAppPalette(AppPalette));
    MainKeys = std::make_unique<KeyTable>(CreateKeyTable(MainDefaultKeys()));
    GlobalKeys = std::make_unique<KeyTable>(CreateKeyTable(GlobalDefaultKeys()));
    InsertTopAndBottomViews();
    ReadConfig();
    LoadLastingHistory();
    // Lists load without areas then; the trace says why.
    if (std::string why; !InstallAreaTemplates(&why) && !why.empty()) Trace("Init", why);
    Redraw();
    SpecialChars[0] = 16;
    SpecialChars[1] = 17;
    SpecialChars[2] = '>';
    SpecialChars[3] = '<';
    // A running archiver (or freq command) ends on Esc or when the program
    // is asked to end.
    SetChildCancelCheck([this] { return EndSignal() != 0 || EscapePressed(); });
    Trace("Init", "Init Ok, RAM " + FreeRam());
}

TNivraApp::~TNivraApp() {
    // The check captured this object, so it is dropped before anything else is torn down.
    SetChildCancelCheck({});
    SaveLastingHistory();
    ReleaseRequestLog();
    Trace("Done", "Shutdown, RAM " + FreeRam());
}

// The status view takes the last row, in place of the status line that InitStatusLine declines to
// make. The freq manager goes in before the gadgets.
void TNivraApp::InsertTopAndBottomViews() {
    const TRect extent = GetExtent();
    TRect bottom = extent;
    bottom.a.y = bottom.b.y - 1;
    auto status = std::make_unique<TStatusView>(bottom);
    Insert(std::move(status));
    if (std::unique_ptr<TView> manager = MakeFreqManager(extent.b.x)) Insert(std::move(manager));
    if (Profile().hasClockGadget) InsertGadgets();
}

// The clock in its place, the memory and load figures in the nearest free
// places to its left; a gadget with no room (an 80-column screen leaves
// room for the clock alone) is left out.
void TNivraApp::InsertGadgets() {
    const TRect extent = GetExtent();
    // Passed as a function, so the limits are worked out when asked for: a reading of the
    // configuration can change the menu's width.
    auto limits = [this] { return GadgetLimits(); };
    auto clock = std::make_unique<TClockView>(TClockView::PlaceFor(extent.b.x));
    clock->SetLimits(limits);
    const int clockLeft = clock->GetBounds().a.x;
    Insert(std::move(clock));
    // Wishes for the column directly left of the clock: with the clock at 60 and a width of 10,
    // column 50. Each gadget is inserted before the next is placed, so the memory view gets first
    // choice. One that does not fit is destroyed on return.
    auto place = [&](std::unique_ptr<TGadgetView> g, int width) {
        const TRect r = TGadgetView::FreePlace(*this, GadgetLimits(), width, clockLeft - width, nullptr);
        if (r.Empty() || r.a.x >= clockLeft) return;
        g->Locate(r);
        g->SetLimits(limits);
        Insert(std::move(g));
    };
    place(std::make_unique<TMemoryView>(TRect(0, 0, TMemoryView::kWidth, 1)), TMemoryView::kWidth);
    place(std::make_unique<TLoadView>(TRect(0, 0, TLoadView::kWidth, 1)), TLoadView::kWidth);
}

// The top-row columns between the menu and the freq manager. On 80 columns with the last menu
// title ending at 62, that is 63 up to 70. If the menu reaches past 70, left is pulled back to 70
// and the rectangle is empty.
TRect TNivraApp::GadgetLimits() const {
    const TRect extent = GetExtent();
    int left = 0;
    if (menuBar != nullptr && !menuBar->Menu().items.empty())
        left = menuBar->GetItemRect(int(menuBar->Menu().items.size()) - 1).b.x + 1;
    const int right = extent.b.x - 10;  // the freq manager's columns
    return TRect(std::min(left, right), 0, std::max(right, 0), 1);
}

// The cast relies on the predicate having checked the type; nullptr when there is no clock.
TClockView* TNivraApp::Clock() const {
    return static_cast<TClockView*>(
        FirstThat([](TView* v) { return dynamic_cast<TClockView*>(v) != nullptr; }));
}

// Opens each name given, or the default directory when there is none but switches and empty
// arguments. An attempt counts as opened whatever OpenFile returns, and only the fallback changes
// DefaultDir.
void TNivraApp::OpenCommandLine(const std::vector<std::string>& args) {
    bool opened = false;
    for (const std::string& arg : args) {
        if (arg.empty() || IsCommandSwitch(arg)) continue;
        std::string name = arg;
        // A directory may be typed with a closing backslash: "C:\LISTS\" becomes "C:\LISTS". A
        // lone "\" is kept.
        if (name.size() > 1 && name.back() == '\\') name.pop_back();
        OpenFile(name);
        opened = true;
    }
    if (!opened) DefaultDir = OpenFile(DefaultDir);
    Redraw();
}

std::unique_ptr<TMenuBar> TNivraApp::InitMenuBar(const TRect& r) {
    TRect bar = r;
    bar.b.y = bar.a.y + 1;
    return std::make_unique<TMenuBar>(bar, BuildAppMenu());
}

std::unique_ptr<TStatusLine> TNivraApp::InitStatusLine(const TRect&) { return nullptr; }

const TPalette* TNivraApp::GetPalette() const {
    return palette_ ? palette_.get() : TApplication::GetPalette();
}

void TNivraApp::OutOfMemory() { MessageBox(Message(1), mfError | mfOKButton); }

// Modal views fetch their events here too, so the global keys and help work inside dialogs, while
// the main keys wait for HandleEvent.
void TNivraApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    // The flag is set once and never cleared, so the trace is written once and every later call
    // keeps ending modal views.
    if (!ending_ && EndSignal() != 0) {
        ending_ = true;
        Trace("GetEvent", "ending on signal " + std::to_string(EndSignal()));
    }
    if (ending_) {
        event.what = evNothing;
        // One level per call: an open dialog is ended with cmCancel first, and a later call ends
        // the application with cmQuit.
        EndInnermostModal();
        return;
    }
    if (GlobalKeys) TranslateKey(event, *GlobalKeys);
    // With help open, both commands go on to its window.
    if (event.what == evCommand && !helpInUse_ &&
        (event.message.command == cmContextHelp || event.message.command == cmPrevHelp)) {
        ContextHelp(event.message.command == cmPrevHelp);
        ClearEvent(event);
    }
}

// Once a signal has asked for the end, no view is consulted, so none can hold up the quit. Other
// commands are still checked as usual.
bool TNivraApp::Valid(uint16_t command) {
    if (ending_ && command == cmQuit) return true;
    return TApplication::Valid(command);
}

void TNivraApp::EndInnermostModal() {
    TView* modal = InnermostModal();
    modal->EndModal(modal == this ? cmQuit : cmCancel);
}

// The help window fetches events through GetEvent as well; the flag keeps a help key pressed there
// from opening a second window. It covers the error box too and is reset only after that closes.
// The context is taken before the window opens, so it belongs to the view in use.
void TNivraApp::ContextHelp(bool back) {
    helpInUse_ = true;
    const std::string file = LocateConfigFile(HelpFile);
    const bool shown = back ? RunHelpWindowBack(file, topics_) : RunHelpWindow(file, GetHelpCtx(), topics_);
    if (!shown) MessageBox(Message(18), mfError | mfOKButton);
    helpInUse_ = false;
}

void TNivraApp::ChangeDir() { RunChDirDialog(); }

void TNivraApp::AboutBox() { ExecuteDialog(MakeAboutBox(deskTop ? deskTop->GetExtent() : GetExtent())); }

// Keys become commands before the base class sees the event, so the views get the command first.
// Only one they leave unhandled reaches the switch. A command unknown here returns without being
// cleared, so it stays unhandled for the caller.
void TNivraApp::HandleEvent(TEvent& event) {
    if (MainKeys) TranslateKey(event, *MainKeys);
    TApplication::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmTile:
            Tile();
            break;
        case cmCascade:
            Cascade();
            break;
        case cmFileOpen:
            // OpenFile returns the directory to start from next time.
            DefaultDir = OpenFile(DefaultDir);
            break;
        case cmChangeDir:
            ChangeDir();
            break;
        case cmAbout:
            AboutBox();
            break;
        case cmSearchAll:
            SearchAllLists(DefaultDir);
            break;
        case cmNodeInfo:
            NodeInfo();
            break;
        case cmNewFiles:
            ShowNewFiles();
            break;
        case cmRequests:
            ShowRequests();
            break;
        case cmReadConfig:
            ReadConfig();
            Redraw();
            break;
        default:
            return;
    }
    ClearEvent(event);
}

// The cmIdle command is handed straight to HandleEvent instead of being queued, so it reaches the
// views at once. Command states are settled before that.
void TNivraApp::Idle() {
    EnableCommandsOnIdle();
    ReportNodelistProblems();
    CheckHistory(kHistoryIdleMs);
    TEvent idle = TEvent::Command(cmIdle);
    HandleEvent(idle);
    ForEach([](TView* v) {
        if (auto* gadget = dynamic_cast<TGadgetView*>(v)) gadget->Update();
    });
    TApplication::Idle();
}

// Works from broadcasts: a view that answers is present, nullptr means there is none.
void TNivraApp::EnableCommandsOnIdle() {
    TCommandSet freqCommands = TCommandSet::None();
    for (uint16_t c : {cmFreqRemove, cmFreqEdit, cmFreqCreate, cmFreqDelete}) freqCommands += c;
    TView* manager = message(this, evBroadcast, cmFindFreqManager);
    // With no manager or nothing pending, the commands that act on freqs are greyed.
    if (manager && PendingFreqCount(manager) > 0)
        EnableCommands(freqCommands);
    else
        DisableCommands(freqCommands);

    // This only disables. When a viewer answers, the set is left as it stands.
    if (message(deskTop, evBroadcast, cmFindFileViewer) == nullptr) {
        TCommandSet viewerCommands = TCommandSet::None();
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (uint16_t c : {cmFindText, cmSearchAgain, cmSearchBack, cmSetFrom, cmSetCPS, cmFileInfo, cmSetTo,
                           cmGoToLine, cmAreaList, cmPrevArea, cmNextArea, cmFilter, cmClearFilter,
                           uint16_t(cmTile), uint16_t(cmCascade)})
            viewerCommands += c;
        DisableCommands(viewerCommands);
    }
}

// The address the operator most likely asks about: the one on the focused
// line of the front list window, else that list's board.
void TNivraApp::NodeInfo() {
    TView* front = deskTop ? deskTop->Current() : nullptr;
    // The results window gives the board of its focused line, so it is tried before the search for
    // a file viewer.
    if (auto* results = dynamic_cast<TSearchResultsWindow*>(front))
        return RunNodeInfoDialog(results->FocusedBoard());
    auto* viewer =
        dynamic_cast<TFileListViewer*>(front ? message(front, evBroadcast, cmFindFileViewer) : nullptr);
    // Without a viewer the dialog starts from an empty address.
    RunNodeInfoDialog(viewer ? viewer->NodeInfoAddress() : FtnAddress{});
}

// A nodelist that cannot be read is said once; the program goes on
// without it.
void TNivraApp::ReportNodelistProblems() {
    for (const std::string& problem : ProgramNodelist().TakeProblems()) {
        Trace("Idle", "nodelist: " + problem);
        // \x03 centres a single line, so it is repeated after the line break. The path is fitted
        // to the width of the box.
        MessageBox("\x03The nodelist cannot be read:\r\x03%s", {ShownPathText(problem, kMessageBoxTextWidth)},
                   mfError | mfOKButton);
    }
}

// Serves both start-up and cmReadConfig, so every step must bear repeating. ReadConfigFile comes
// first, since the later steps take their values from what it read.
void TNivraApp::ReadConfig() {
    ReadConfigFile();
    if (palette_) ApplyInterfaceSettings(*palette_);
    // ApplyInterfaceSettings left [INTERFACE] selected, and FindKey looks in the selected section.
    // A key that is missing keeps the value in force.
    SelectSection(FindSection("[DIRECTORY]"));
    if (std::optional<std::string> dir = GetString(FindKey("DEFAULTDIR"))) DefaultDir = CutStr(*dir);
    if (std::optional<std::string> help = GetString(FindKey("HELPFILE"))) HelpFile = CutStr(*help);
    const TRequestLogSettings log = ReadRequestLogSettings();
    const TFreqSettings freq = ReadFreqSettings();
    // With no freq manager the broadcast yields nullptr and the settings are simply not passed on.
    GiveFreqSettings(message(this, evBroadcast, cmFindFreqManager), freq, log);
    CloseHistoryCatalog();
    // Busy flags of a run of ours that was killed would keep binkd from
    // the board until we next wrote for it.
    RemoveStaleOwnFlags(freq.BinkOutbound);
    ReadViewerSettings();
    ReadArchiveSettings();
    ReadFileDialogSettings();
    ReadMessageSettings();
    // The bar and the bottom row's "no list" record were made from the
    // texts in force before the message file.
    if (menuBar != nullptr) menuBar->SetMenu(BuildAppMenu());
    // Sent only while no list is open.
    if (deskTop != nullptr && message(deskTop, evBroadcast, cmFindFileViewer) == nullptr)
        message(this, evBroadcast, cmViewerChanged, nullptr);
    InstallNodelist(ReadNodelistSettings());
    if (MainKeys) LoadKeys(*MainKeys, "MAIN");
    if (GlobalKeys) LoadKeys(*GlobalKeys, "GLOBAL");
}

}  // namespace nivra
