/*
 * Builds the root view over the whole screen, runs the main loop and takes everything down again.
 * Each turn gets one event, routes it, offers a leftover key to the screen shortcuts and collects
 * garbage, until an end state is set and Valid agrees to it. The static pointers are shared state:
 * InitParts sets those of the parts, and the destructor clears each before its part is destroyed.
 * Windows and dialogs pass ValidView before they reach the desktop.
 */
#include "tui/views/Program.h"

#include "tui/core/Keys.h"
#include "tui/views/Background.h"
#include "tui/views/Desktop.h"
#include "tui/views/MenuBar.h"
#include "tui/views/StatusLine.h"
#include "tui/views/Window.h"

namespace nivra {

TProgram* TProgram::application = nullptr;
TDesktop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;

namespace {

AppPaletteKind ModeFor(ColorSupport c) {
    switch (c) {
        case ColorSupport::Monochrome:
            return AppPaletteKind::Monochrome;
        case ColorSupport::BlackWhite:
            return AppPaletteKind::BlackWhite;
        default:
            return AppPaletteKind::Color;
    }
}

}  // namespace

// The base reads the size from the parameter before it is moved away. screen_ reads terminal_, so
// terminal_ must stay declared ahead of it.
TProgram::TProgram(std::unique_ptr<Terminal> terminal)
    : TGroup(TRect(0, 0, terminal->Columns(), terminal->Rows())),
      terminal_(std::move(terminal)),
      screen_(terminal_->Columns(), terminal_->Rows()) {
    application = this;
    // Not active itself: a window is active because it is selected.
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    TScreen::SetActive(&screen_);
    AppPalette = ModeFor(terminal_->Colors());
    // Window commands come alive when a window is selected.
    TCommandSet all;
    SetCommands(all);
    for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) DisableCommand(c);
    // No part is inserted yet that would need the broadcast, so the first Idle is spared sending
    // it for this initial set.
    commandSetChanged = false;
}

TProgram::~TProgram() {
    CollectGarbage();
    // Windows go first, while the desktop, bars and statics still stand:
    // their destructors may broadcast to the application.
    while (deskTop != nullptr && deskTop->First() != nullptr &&
           deskTop->First() != static_cast<TView*>(deskTop->background))
        deskTop->Destroy(deskTop->First());
    while (First() != nullptr) {
        TView* p = First();
        // Cleared before Destroy, so that code run by the destructors finds nullptr and not a part
        // that is half gone.
        if (p == deskTop) deskTop = nullptr;
        if (p == menuBar) menuBar = nullptr;
        if (p == statusLine) statusLine = nullptr;
        Destroy(p);
    }
    CollectGarbage();
    deskTop = nullptr;
    menuBar = nullptr;
    statusLine = nullptr;
    // Clears the pointer only while it still names this program, not one constructed later.
    if (application == this) application = nullptr;
    if (TScreen::Active() == &screen_) TScreen::SetActive(nullptr);
}

std::unique_ptr<TMenuBar> TProgram::InitMenuBar(const TRect& r) {
    TRect bar = r;
    bar.b.y = bar.a.y + 1;
    return std::make_unique<TMenuBar>(bar, TMenu{});
}

std::unique_ptr<TStatusLine> TProgram::InitStatusLine(const TRect&) { return nullptr; }

// Reads menuBar and statusLine, which therefore have to be set first. On 25 rows with both present
// the desktop runs from row 1 up to, but not including, row 24.
std::unique_ptr<TDesktop> TProgram::InitDesktop(const TRect& r) {
    TRect d = r;
    if (menuBar != nullptr) ++d.a.y;
    if (statusLine != nullptr || reserveBottomRow_) --d.b.y;
    // On a screen of one row the top would be 1 and the bottom 0; this makes the height zero, not
    // negative.
    if (d.b.y < d.a.y) d.b.y = d.a.y;
    return std::make_unique<TDesktop>(d);
}

void TProgram::InitParts() {
    if (partsBuilt_) return;
    // Set before building, so that an Init virtual that leads back here does not build the parts
    // twice.
    partsBuilt_ = true;
    TRect r = GetExtent();
    std::unique_ptr<TMenuBar> bar = InitMenuBar(r);
    std::unique_ptr<TStatusLine> status = InitStatusLine(TRect(r.a.x, r.b.y - 1, r.b.x, r.b.y));
    // The raw pointers are taken before InitDesktop looks at them, while the unique_ptrs still own
    // the parts. Insert takes over ownership afterwards and the pointers stay good.
    menuBar = bar.get();
    statusLine = status.get();
    std::unique_ptr<TDesktop> desk = InitDesktop(r);
    deskTop = Insert(std::move(desk));
    Insert(std::move(status));
    Insert(std::move(bar));
    if (deskTop != nullptr) SetCurrent(deskTop, normalSelect);
}

void TProgram::Run() {
    InitParts();
    Execute();
}

bool TProgram::RunOnce() {
    InitParts();
    TEvent e;
    GetEvent(e);
    HandleEvent(e);
    // Comes after routing, since a view that used the key has cleared the event by then. Garbage
    // is collected last, when no handler of this turn is still running.
    HandleLeftoverKey(e);
    CollectGarbage();
    return EndState() == 0;
}

uint16_t TProgram::Execute() {
    InitParts();
    do {
        endState_ = 0;
        while (RunOnce()) {
        }
    } while (!Valid(endState_) && !InputExhausted());
    return endState_;
}

const TPalette* TProgram::GetPalette() const { return &DefaultAppPalette(AppPalette); }

void TProgram::SetScreenMode(AppPaletteKind mode) {
    AppPalette = mode;
    Redraw();
}

void TProgram::Redraw() { TScreen::Invalidate(); }

void TProgram::HandleLeftoverKey(TEvent& event) {
    if (event.what != evKeyDown) return;
    if (event.keyDown.keyCode == kbCtrlL) {
        terminal_->RepaintAll();
        Redraw();
    } else if (event.keyDown.keyCode == kbCtrlZ) {
        Flush();  // what the screen shows when the program is continued
        terminal_->Stop();
    } else {
        return;
    }
    ClearEvent(event);
}

void TProgram::Suspend() { terminal_->Suspend(); }

void TProgram::Resume() {
    // Repaints at once, without waiting for the next turn of the loop.
    terminal_->Resume();
    Redraw();
    Flush();
}

void TProgram::OutOfMemory() {}

std::unique_ptr<TView> TProgram::ValidView(std::unique_ptr<TView> p) {
    if (!p) {
        OutOfMemory();
        return nullptr;
    }
    // A refused view is destroyed on return, as p owns it.
    if (!p->Valid(cmValid)) return nullptr;
    return p;
}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> w) {
    std::unique_ptr<TView> v = ValidView(std::move(w));
    // The view that has the focus may refuse to give it up; the new window is then destroyed and
    // the caller gets nullptr.
    if (!v || deskTop == nullptr || !deskTop->Valid(cmReleasedFocus)) return nullptr;
    // A new window may start on its first Idle (a list asks for its
    // board): that comes before keys typed ahead, which are meant for it.
    idleOwed_ = true;
    return static_cast<TWindow*>(deskTop->Insert(std::move(v)));
}

// rec is cleared and refilled only when the dialog ends with something other than cmCancel, so a
// cancelled dialog leaves the caller's data alone. The data is read back before p goes out of
// scope and destroys the dialog.
uint16_t TProgram::ExecuteDialog(std::unique_ptr<TView> d, TDataRecord* rec) {
    std::unique_ptr<TView> p = ValidView(std::move(d));
    if (!p || deskTop == nullptr) return cmCancel;
    if (rec != nullptr) {
        size_t pos = 0;
        p->SetData(*rec, pos);
    }
    uint16_t c = deskTop->ExecView(p.get());
    if (c != cmCancel && rec != nullptr) {
        rec->clear();
        p->GetData(*rec);
    }
    return c;
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        char c = GetAltChar(event.keyDown.keyCode);
        // Tried ahead of the normal routing: Alt+3 broadcasts 3, and if a view answers, the key is
        // used up. If none does, it goes on to the views like other keys.
        if (c >= '1' && c <= '9' && messageLong(deskTop, evBroadcast, cmSelectWindowNum, c - '0') != nullptr)
            ClearEvent(event);
    }
    TGroup::HandleEvent(event);
    // Checked after the group, so a view can take cmQuit first and keep the program running.
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle() {
    if (statusLine != nullptr) statusLine->Update();
    // However often the command set changed since the last Idle, the views get one broadcast.
    if (commandSetChanged) {
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
        commandSetChanged = false;
    }
}

}  // namespace nivra
