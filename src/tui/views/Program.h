#pragma once
// TProgram: the root group over the whole screen, holding the menu bar
// (row 0), the desktop and the optional status line. There is one program
// at a time; TProgram::application, deskTop, menuBar and statusLine point
// at it and its parts while it lives.
//
// The event loop, one turn per event, in named steps:
//   Get       - the pending event (PutEvent) or the terminal's next input,
//               cooked into a TEvent (mouse in global coordinates); on no
//               input, Idle() runs and the screen is presented. Idle also
//               runs first, whatever input waits, at start and after
//               InsertWindow: keys typed ahead are kept for the dialog a
//               window opens on its first Idle;
//   Translate - GetEvent is virtual: the application applies its key
//               tables here; the status line sees keys and clicks first;
//   Route     - HandleEvent of the modal view (the program when none);
//   Idle      - when the queue is empty: command-set broadcast, status
//               line update;
//   Redraw    - before each read of the terminal, when something asked
//               for a repaint, the tree is painted into the back buffer
//               and presented in one piece (Flush): at most once a turn.
// A resize from the terminal resizes the screen and re-lays the program
// (ChangeBounds over the new extent: desktop and bars follow their grow
// modes) and repaints.
//
// Tests: with SetEndWhenInputEnds(true) a dry input queue winds the run
// down instead of waiting: a held button is released (mouse tracking
// ends), then the innermost modal view gets Esc (menus, drags) and, on the
// next dry turn, EndModal(cmCancel); the program itself gets cmQuit. After
// a long run of dry turns even views that refuse to close are ended
// (InputExhausted), so a short script never hangs.

#include <deque>
#include <memory>
#include <optional>

#include "tui/term/Terminal.h"
#include "tui/views/Group.h"
#include "tui/views/Screen.h"

namespace nivra {

class TDesktop;
class TMenuBar;
class TStatusLine;
class TWindow;

class TProgram : public TGroup {
public:
    explicit TProgram(std::unique_ptr<Terminal> terminal);
    ~TProgram() override;

    // Builds the menu bar, status line and desktop through the virtuals
    // below. Virtuals do not dispatch from a base constructor, so the most
    // derived constructor calls InitParts() in its body; Run() and RunOnce()
    // call it when nobody did. A second call does nothing.
    void InitParts();
    virtual std::unique_ptr<TMenuBar> InitMenuBar(const TRect& r);
    virtual std::unique_ptr<TStatusLine> InitStatusLine(const TRect& r);
    // The default desktop spans row 1 to the bottom, less the bottom row
    // when a status line exists or ReserveBottomRow(true) was called.
    virtual std::unique_ptr<TDesktop> InitDesktop(const TRect& r);
    void ReserveBottomRow(bool on) { reserveBottomRow_ = on; }
    bool BottomRowReserved() const { return reserveBottomRow_; }

    // Runs the main loop until cmQuit (and Valid(cmQuit)).
    void Run();
    // One turn: get one event and route it; false once the program ended.
    bool RunOnce();
    uint16_t Execute() override;

    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    // A key read while a long task looked only for Esc: handed out, in
    // order, before any new input (and after an Idle owed to a window
    // that came up meanwhile, so it reaches the dialog that Idle opens).
    void KeepTypedAhead(const TEvent& event) { typedAhead_.push_back(event); }
    // Reads the input that waits, without waiting or idling: true when Esc
    // is among it (long work looks between its steps). The keys before
    // the Esc are kept (KeepTypedAhead), what follows it stays unread.
    virtual bool EscapePressed();
    void HandleEvent(TEvent& event) override;
    virtual void Idle();
    // A key no view took, in the main loop and in every modal run: Ctrl+L
    // repaints the whole screen, Ctrl+Z stops the program (raw mode turns
    // both into plain keys). A key table that binds them wins, as it
    // turns them into commands first.
    void HandleLeftoverKey(TEvent& event);
    virtual void OutOfMemory();
    // p when it is usable; a null p calls OutOfMemory, a p that refuses
    // cmValid is destroyed; both give nullptr.
    std::unique_ptr<TView> ValidView(std::unique_ptr<TView> p);
    const TPalette* GetPalette() const override;

    // Inserts a window into the desktop when it is valid; returns it.
    TWindow* InsertWindow(std::unique_ptr<TWindow> w);
    // Runs a dialog modally on the desktop, with data in and out when rec is
    // given; returns the closing command (cmCancel when it could not run).
    // The dialog is destroyed afterwards.
    uint16_t ExecuteDialog(std::unique_ptr<TView> d, TDataRecord* rec = nullptr);

    // Screen mode from the terminal's colours: colour, B&W, monochrome;
    // picks the layer's application palette.
    AppPaletteKind AppPalette = AppPaletteKind::Color;
    void SetScreenMode(AppPaletteKind mode);
    // Paints the tree into the back buffer and presents it now.
    void Flush();
    // Marks the whole screen for repainting at the next Flush.
    void Redraw();
    // Hands the terminal to a child program and takes it back, repainted.
    void Suspend();
    void Resume();
    Terminal& Term() { return *terminal_; }
    TScreen& Screen() { return screen_; }
    void SetEndWhenInputEnds(bool on) { endWhenInputEnds_ = on; }
    // A test script has run dry long enough that the loop stops for good.
    bool InputExhausted() const;

    // The smallest terminal the program works in (the menu bar, the status
    // line and its largest fixed dialog, shrunk as far as it goes). On a
    // smaller one the screen only says so and keys and clicks are dropped,
    // rather than half a dialog being drawn, until the terminal grows.
    void SetMinimumSize(TPoint min) {
        minSize_ = min;
        TScreen::Invalidate();
    }
    TPoint MinimumSize() const { return minSize_; }
    bool ScreenTooSmall() const { return screen_.Columns() < minSize_.x || screen_.Rows() < minSize_.y; }

    static TProgram* application;
    static TDesktop* deskTop;
    static TMenuBar* menuBar;
    static TStatusLine* statusLine;

protected:
    // Steps of the loop.
    bool GetInput(TEvent& event, int timeoutMs);
    bool TakePending(TEvent& event);
    void Translate(const TermInput& in, TEvent& event);
    void HandleResize(int cols, int rows);
    void HandleInputEnd(TEvent& event);
    void PlaceCursor();
    void DrawTooSmall();
    // The innermost modal view along the focus chain (the program when no
    // dialog runs).
    TView* InnermostModal();

private:
    std::unique_ptr<Terminal> terminal_;
    TScreen screen_;
    std::optional<TEvent> pending_;
    std::deque<TEvent> typedAhead_;
    bool reserveBottomRow_ = false;
    bool endWhenInputEnds_ = false;
    int inputEnds_ = 0;  // consecutive turns without input (test scripts)
    TPoint lastMouse_;
    uint8_t buttonsHeld_ = 0;
    bool partsBuilt_ = false;
    // Idle runs before the next input is taken: at start and after a
    // window came up, so that keys typed ahead reach what that Idle opens.
    bool idleOwed_ = true;
    TPoint minSize_{0, 0};
};

}  // namespace nivra
