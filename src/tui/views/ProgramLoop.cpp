// The steps of the event loop that touch the terminal: reading and cooking
// input, the end of a test script, painting and presenting the screen.

#include <algorithm>
#include <string>

#include "tui/core/Keys.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/StatusLine.h"

namespace nivra {

namespace {

// How long the loop waits for input before it runs Idle again.
constexpr int kIdleWaitMs = 50;
// After this many turns without input a test script's program stops even
// when its views refuse to.
constexpr int kInputEndLimit = 64;

uint16_t MouseWhat(TermInput::MouseAction a) {
    switch (a) {
        case TermInput::MouseAction::Down:
            return evMouseDown;
        case TermInput::MouseAction::Up:
            return evMouseUp;
        case TermInput::MouseAction::Move:
            return evMouseMove;
        case TermInput::MouseAction::Auto:
            return evMouseAuto;
        default:
            return evMouseWheel;
    }
}

}  // namespace

void TProgram::Translate(const TermInput& in, TEvent& event) {
    event = TEvent();
    if (in.kind == TermInput::Kind::Key) {
        event = TEvent::Key(in.keyCode, in.shiftState);
        event.keyDown.wide = in.wide;
        return;
    }
    event.what = MouseWhat(in.mouseAction);
    event.mouse.where = {in.x, in.y};
    event.mouse.buttons = in.buttons;
    event.mouse.doubleClick = in.doubleClick;
    event.mouse.shift = in.shiftState;
    if (in.mouseAction == TermInput::MouseAction::WheelUp)
        event.mouse.wheel = MouseWheel::Up;
    else if (in.mouseAction == TermInput::MouseAction::WheelDown)
        event.mouse.wheel = MouseWheel::Down;
    lastMouse_ = event.mouse.where;
    if (event.what != evMouseWheel) buttonsHeld_ = in.buttons;
}

bool TProgram::GetInput(TEvent& event, int timeoutMs) {
    TermInput in;
    event.what = evNothing;
    if (!terminal_->Read(in, timeoutMs)) return false;
    inputEnds_ = 0;
    if (in.kind == TermInput::Kind::Resize) {
        HandleResize(in.x > 0 ? in.x : terminal_->Columns(), in.y > 0 ? in.y : terminal_->Rows());
        return true;  // consumed; the event stays evNothing
    }
    if (in.kind == TermInput::Kind::None) return false;
    Translate(in, event);
    // Nothing to aim at: only the notice shows, and only the keys it names
    // go on (Alt+X to quit, Esc to close what is open over the desktop).
    if (ScreenTooSmall() &&
        !(event.what == evKeyDown && (event.keyDown.keyCode == kbAltX || event.keyDown.keyCode == kbEsc)))
        event.what = evNothing;
    return true;
}

void TProgram::HandleResize(int cols, int rows) {
    screen_.Resize(cols, rows);
    ChangeBounds(TRect(0, 0, cols, rows));
    Redraw();
}

void TProgram::HandleInputEnd(TEvent& event) {
    event.what = evNothing;
    if (!endWhenInputEnds_) return;
    ++inputEnds_;
    if (buttonsHeld_ != 0) {
        event = TEvent::Mouse(evMouseUp, lastMouse_, 0);
        buttonsHeld_ = 0;
        return;
    }
    TView* modal = InnermostModal();
    if (inputEnds_ % 2 == 1 && modal != this)
        event = TEvent::Key(kbEsc);  // menus and drags end on Esc
    else
        modal->EndModal(modal == this ? cmQuit : cmCancel);
}

TView* TProgram::InnermostModal() {
    TView* modal = this;
    for (TView* v = this; v != nullptr;) {
        if (v->state & sfModal) modal = v;
        auto* g = dynamic_cast<TGroup*>(v);
        v = g != nullptr ? g->Current() : nullptr;
    }
    return modal;
}

bool TProgram::TakePending(TEvent& event) {
    if (!pending_) return false;
    event = *pending_;
    pending_.reset();
    // A command queued by a view runs only while it is enabled: a view may
    // queue one (a click on the area indicator) whatever the command set
    // says, and it must not reach its handler once disabled.
    if (event.what == evCommand && !CommandEnabled(event.message.command)) {
        event.what = evNothing;
        return false;
    }
    return true;
}

void TProgram::GetEvent(TEvent& event) {
    bool taken = TakePending(event);
    if (!taken && idleOwed_) {
        idleOwed_ = false;
        // The new window shows before its Idle starts it: that Idle may wait
        // (a large list's first one waits for the whole list), its screen
        // need not. No input is read here, so keys typed ahead still reach
        // what Idle opens.
        if (TScreen::IsInvalid()) Flush();
        Idle();
        taken = TakePending(event);
    }
    if (!taken && !typedAhead_.empty()) {
        event = typedAhead_.front();
        typedAhead_.pop_front();
        taken = true;
    }
    if (!taken) {
        // Presented before each read, so at most once per turn and only
        // when something asked for a repaint.
        if (TScreen::IsInvalid()) Flush();
        if (!GetInput(event, 0)) {
            Idle();
            if (TakePending(event)) return;
            if (TScreen::IsInvalid()) Flush();
            if (!GetInput(event, endWhenInputEnds_ ? 0 : kIdleWaitMs)) HandleInputEnd(event);
        }
    }
    if (statusLine != nullptr && (event.what == evKeyDown ||
                                  (event.what == evMouseDown && statusLine->MouseInView(event.mouse.where))))
        statusLine->HandleEvent(event);
}

bool TProgram::InputExhausted() const { return endWhenInputEnds_ && inputEnds_ >= kInputEndLimit; }

void TProgram::PutEvent(const TEvent& event) { pending_ = event; }

bool TProgram::EscapePressed() {
    // What follows an Esc stays in the terminal's queue for later.
    TEvent e;
    while (GetInput(e, 0)) {
        if (e.what == evKeyDown && e.keyDown.keyCode == kbEsc) return true;
        if (e.what == evKeyDown) KeepTypedAhead(e);
    }
    return false;
}

void TProgram::PlaceCursor() {
    screen_.cursorShape = CursorShape::Hidden;
    TView* v = this;
    for (auto* g = dynamic_cast<TGroup*>(v); g != nullptr && g->Current() != nullptr;
         g = dynamic_cast<TGroup*>(v))
        v = g->Current();
    if (v == nullptr || !(v->state & sfCursorVis) || !(v->state & sfFocused) || !v->Exposed()) return;
    if (!v->GetClipRect().Contains(v->cursor)) return;
    screen_.cursorPos = v->MakeGlobal(v->cursor);
    screen_.cursorShape = (v->state & sfCursorIns) ? CursorShape::Block : CursorShape::Underline;
}

void TProgram::DrawTooSmall() {
    // Alt+X quits from the main loop only: with a dialog or a question
    // open, Esc closes it first.
    const std::string lines[] = {
        "The terminal is too small.",
        "It needs " + std::to_string(minSize_.x) + " x " + std::to_string(minSize_.y) + ", it has " +
            std::to_string(screen_.Columns()) + " x " + std::to_string(screen_.Rows()) + ".",
        InnermostModal() == this ? "Enlarge it, or Alt+X to quit."
                                 : "Enlarge it, or Esc to close the dialog."};
    constexpr int kLines = 3;
    const int top = std::max(0, (screen_.Rows() - kLines) / 2);
    for (int i = 0; i < kLines && top + i < screen_.Rows(); ++i) {
        const std::string& text = lines[i];
        const int x = std::max(0, (screen_.Columns() - int(text.size())) / 2);
        for (int c = 0; c < int(text.size()) && x + c < screen_.Columns(); ++c)
            screen_.At(x + c, top + i) = TScreenCell{uint8_t(text[size_t(c)]), 0x07};
    }
    screen_.cursorShape = CursorShape::Hidden;
}

void TProgram::Flush() {
    ScopedScreen active(screen_);
    TScreen::Validate();
    screen_.Clear(0x07);
    if (ScreenTooSmall())
        DrawTooSmall();
    else {
        Draw();
        PlaceCursor();
    }
    // Painting may ask for another repaint (a view adjusting itself); that
    // one waits for the next turn.
    TScreen::Validate();
    terminal_->Present(screen_.Data(), screen_.Columns(), screen_.Rows(), screen_.cursorPos.x,
                       screen_.cursorPos.y, screen_.cursorShape);
}

}  // namespace nivra
