/*
 * Gives views their common behaviour: state flags, selection and focus, access to events, and the
 * set of enabled commands. Requests climb the owner chain, GetEvent and PutEvent towards the
 * program, EndModal to the nearest modal view. Messages instead call the receiver's HandleEvent
 * directly and return the view that cleared the event. Changes of state only mark the screen
 * invalid, and the program paints later in its loop. The command set is static, so a change made
 * through one view holds for all.
 */
#include "tui/views/View.h"

#include "tui/views/Group.h"
#include "tui/views/Program.h"
#include "tui/views/Screen.h"

namespace nivra {

TCommandSet TView::curCommandSet;
// The functions below only raise this flag, so enabling a command and disabling it again still
// counts as a change.
bool TView::commandSetChanged = false;

TView::TView(const TRect& bounds) { SetBounds(bounds); }

TView::~TView() = default;

// A press on an unselected, selectable view selects it and is then used up, unless the selection
// succeeded and ofFirstClick is set. Derived handlers that call this first find evNothing in the
// former case and do not act on the click.
void TView::HandleEvent(TEvent& event) {
    if (event.what != evMouseDown) return;
    if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
        Select();
        if (!(state & sfSelected) || !(options & ofFirstClick)) ClearEvent(event);
    }
}

void TView::GetEvent(TEvent& event) {
    if (owner != nullptr)
        owner->GetEvent(event);
    else
        event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (owner != nullptr) owner->PutEvent(event);
}

// Signing the event lets messageEvent tell the sender which view answered.
void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    event.message.infoPtr = this;
    event.message.answeredBy = this;
}

// Events outside the mask are dropped while waiting, keys included. False means the button was
// released, with that event left in place for its position, or that nothing can deliver events;
// without the second case a view outside a program would loop here forever.
bool TView::MouseEvent(TEvent& event, uint16_t mask) {
    do {
        GetEvent(event);
        if (event.what == evNothing && !HasEventSource()) return false;
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

bool TView::HasEventSource() const {
    const TView* top = this;
    while (top->owner != nullptr) top = top->owner;
    return dynamic_cast<const TProgram*>(top) != nullptr;
}

bool TView::MouseInView(TPoint globalPoint) const { return GetExtent().Contains(MakeLocal(globalPoint)); }

// Peeks by taking an event and queuing it again, so it can wait for input and run Idle as GetEvent
// does. The program holds a single pending event, and PutEvent replaces whatever is there.
bool TView::EventAvail() {
    TEvent e;
    GetEvent(e);
    if (e.what != evNothing) PutEvent(e);
    return e.what != evNothing;
}

void TView::SetState(uint16_t aState, bool enable) {
    uint16_t before = state;
    if (enable)
        state |= aState;
    else
        state &= uint16_t(~aState);
    // Setting a flag that already holds causes no broadcast, no change of focus and no repaint.
    if (state == before) return;
    if ((aState & sfFocused) && owner != nullptr)
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    // A hidden or disabled current view hands the focus on; a selectable
    // view coming back takes it when the owner has none.
    if ((aState & (sfVisible | sfDisabled)) && owner != nullptr && (options & ofSelectable))
        owner->ResetCurrent();
    TScreen::Invalidate();
}

// Tests only the visible flags up to the root; a view covered by another or clipped away still
// counts as exposed.
bool TView::Exposed() const {
    for (const TView* v = this; v != nullptr; v = v->owner)
        if (!(v->state & sfVisible)) return false;
    return true;
}

void TView::Show() {
    if (!(state & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
    if (state & sfVisible) SetState(sfVisible, false);
}

void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::BlockCursor() { SetState(sfCursorIns, true); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }

void TView::SetCursor(int x, int y) {
    cursor = {x, y};
    TScreen::Invalidate();
}

// Focuses the owners first, from the top down, so the whole path to this view becomes current. The
// sibling being left can refuse through Valid if it has ofValidate; the result is then false and
// this view is not selected, though owners focused before that stay so.
bool TView::Focus() {
    if ((state & (sfSelected | sfModal)) || owner == nullptr) return true;
    if (!owner->Focus()) return false;
    TView* cur = owner->Current();
    if (cur != nullptr && cur != this && (cur->options & ofValidate) && !cur->Valid(cmReleasedFocus))
        return false;
    Select();
    return true;
}

void TView::Select() {
    if (!(options & ofSelectable) || owner == nullptr) return;
    if (options & ofTopSelect) owner->MoveToFront(this);
    owner->SetCurrent(this, TGroup::normalSelect);
}

bool TView::Valid(uint16_t) { return true; }

void TView::EndModal(uint16_t command) {
    TView* top = TopView();
    // Excluding this view stops endless recursion when it is itself the top. A modal view
    // therefore needs its own override to end.
    if (top != nullptr && top != this) top->EndModal(command);
}

uint16_t TView::Execute() { return cmCancel; }

size_t TView::DataSize() const { return 0; }
void TView::GetData(TDataRecord&) const {}
void TView::SetData(const TDataRecord&, size_t&) {}
uint16_t TView::GetHelpCtx() const { return (state & sfDragging) ? uint16_t(hcDragging) : helpCtx; }

bool TView::CommandEnabled(uint16_t command) { return curCommandSet.Has(command); }

void TView::EnableCommand(uint16_t command) {
    // Has to look before the set changes, since afterwards the command is present in either case.
    commandSetChanged = commandSetChanged || !curCommandSet.Has(command);
    curCommandSet.EnableCmd(command);
}

void TView::DisableCommand(uint16_t command) {
    commandSetChanged = commandSetChanged || curCommandSet.Has(command);
    curCommandSet.DisableCmd(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
    // The copy shows whether anything really changed: enabling commands that are all enabled
    // already does not raise the flag.
    TCommandSet before = curCommandSet;
    curCommandSet.EnableCmd(commands);
    commandSetChanged = commandSetChanged || !(before == curCommandSet);
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet before = curCommandSet;
    curCommandSet.DisableCmd(commands);
    commandSetChanged = commandSetChanged || !(before == curCommandSet);
}

void TView::GetCommands(TCommandSet& commands) { commands = curCommandSet; }

void TView::SetCommands(const TCommandSet& commands) {
    commandSetChanged = commandSetChanged || !(commands == curCommandSet);
    curCommandSet = commands;
}

// Stops at the nearest modal view, which may be this one, or at the root if none is modal.
TView* TView::TopView() {
    TView* p = this;
    while (p != nullptr && !(p->state & sfModal) && p->owner != nullptr) p = p->owner;
    return p;
}

void TView::PutInFrontOf(TView* target) {
    if (owner == nullptr || target == this) return;
    if (target == nullptr)
        owner->MoveToFront(this);
    else
        owner->MoveInFrontOf(this, target);
}

void TView::MakeFirst() { PutInFrontOf(nullptr); }

// The call is synchronous, so the answer is known on return. An event nobody cleared gives null,
// which a sender can read as "no one answered".
TView* messageEvent(TView* receiver, TEvent& event) {
    if (receiver == nullptr) return nullptr;
    receiver->HandleEvent(event);
    return event.what == evNothing ? event.message.answeredBy : nullptr;
}

TView* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    TEvent e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    return messageEvent(receiver, e);
}

TView* messageLong(TView* receiver, uint16_t what, uint16_t command, int32_t infoLong) {
    TEvent e;
    e.what = what;
    e.message.command = command;
    e.message.infoLong = infoLong;
    return messageEvent(receiver, e);
}

}  // namespace nivra
