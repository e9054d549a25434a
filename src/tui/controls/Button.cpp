#include "tui/controls/Button.h"

#include <algorithm>

#include "platform/Cp866Case.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/core/Markers.h"
#include "tui/views/Group.h"

namespace nivra {

TButton::TButton(const TRect& bounds, std::string aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds),
      title(std::move(aTitle)),
      command(aCommand),
      flags(aFlags),
      amDefault((aFlags & bfDefault) != 0) {
    // The pre- and post-process options bring keys here while another view has the focus; without
    // them the hot key would work only on the focused button.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    if (!CommandEnabled(aCommand)) state |= sfDisabled;
}

const TPalette* TButton::GetPalette() const {
    static const TPalette palette{dcButtonNormal,   dcButtonDefault,  dcButtonSelected, dcButtonDisabled,
                                  dcButtonShortcut, dcButtonShortcut, dcButtonShortcut, dcButtonShadow};
    return &palette;
}

void TButton::Draw() { DrawState(pressed_); }

void TButton::DrawTitle(TDrawBuffer& b, int indent, int width, uint16_t colors, bool focusedLook) const {
    const int len = CStrLen(title);
    // A title of 4 cells on a face of 10 starts 3 cells in. The lower bound of 0 keeps a title
    // longer than the face from starting left of it.
    const int at = (flags & bfLeftJust) ? indent + 1 : indent + std::max(0, (width - len) / 2);
    b.MoveCStr(at, title, colors);
    if (ShowMarkers && focusedLook && width > 1) {
        b.PutChar(indent, SpecialChars[0]);
        b.PutChar(indent + width - 1, SpecialChars[1]);
    }
}

void TButton::DrawState(bool down) {
    // The low byte picks the palette entry for the text, the high byte the one for the shortcut
    // letter. The tests below set the precedence: disabled beats focused, focused beats default.
    uint16_t colors = GetColor(0x0501);
    const bool focusedLook = GetState(sfFocused);
    if (GetState(sfDisabled)) {
        colors = GetColor(0x0404);
    } else if (focusedLook) {
        colors = GetColor(0x0703);
    } else if (amDefault) {
        colors = GetColor(0x0602);
    }
    const uint8_t face = static_cast<uint8_t>(colors & 0xFF);
    const uint8_t shadow = MapColor(8);
    // The face leaves one column and one row of the view to the shadow; pressing shifts it one
    // cell right into that column. With a height of 4 the face has rows 0 to 2 and the title is on
    // row 1.
    const int faceWidth = size.x - 1;
    const int faceStart = down ? 1 : 0;
    const int titleRow = (size.y - 2) / 2;
    TDrawBuffer b;
    for (int y = 0; y < size.y - 1; ++y) {
        // The shadow colour goes down first, so the column the face leaves free, the left one when
        // pressed and the right one otherwise, is painted too.
        b.MoveChar(0, ' ', shadow, size.x);
        b.MoveChar(faceStart, ' ', face, faceWidth);
        if (!down) b.MoveChar(size.x - 1, y == 0 ? kShadowTop : kShadowSide, shadow, 1);
        if (y == titleRow) DrawTitle(b, faceStart, faceWidth, colors, focusedLook);
        WriteLine(0, y, size.x, 1, b);
    }
    if (size.y < 2) return;
    b.MoveChar(0, ' ', shadow, size.x);
    if (!down) b.MoveChar(1, kShadowBottom, shadow, size.x - 1);
    WriteLine(0, size.y - 1, size.x, 1, b);
}

void TButton::SetState(uint16_t aState, bool enable) {
    // The base call must come first, because the redraw reads the new state back through GetState.
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfDisabled)) DrawView();
    if (aState & sfFocused) MakeDefault(enable);
}

void TButton::MakeDefault(bool enable) {
    // A button created as the default does not announce focus changes; its `amDefault` moves only
    // in answer to the others' broadcasts.
    if (flags & bfDefault) return;
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    DrawView();
}

void TButton::Press() {
    // Sent ahead of the command, so its handler finds the history lists already up to date.
    message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
    } else {
        // A queued command is handled after the current event is finished, while the broadcast
        // above runs its receivers before Press returns.
        PutEvent(TEvent::Command(command, this));
    }
}

bool TButton::IsHotKey(const TEvent& event) const {
    const char c = HotKey(title);
    if (c != 0 && event.keyDown.keyCode == GetAltCode(c)) return true;
    // The plain letter counts only in the post-process phase, when the focused view has left the
    // key alone. Otherwise typing that letter into an input line would press the button.
    if (c != 0 && owner != nullptr && owner->phase == TGroup::phPostProcess &&
        Cp866Upper(event.keyDown.charCode) == static_cast<uint8_t>(c)) {
        return true;
    }
    return GetState(sfFocused) && event.keyDown.charCode == ' ';
}

void TButton::HandleKey(TEvent& event) {
    if (!IsHotKey(event)) return;
    if (!GetState(sfDisabled)) Press();
    // The key is used up even when the button is disabled, so it does not go on to another view.
    ClearEvent(event);
}

void TButton::HandleMouseDown(TEvent& event) {
    if (GetState(sfDisabled)) {
        ClearEvent(event);
        return;
    }
    if (flags & bfGrabFocus) Focus();
    TRect clickRect = GetExtent();
    clickRect.b.x--;
    bool down = false;
    // The body runs once for the click itself, then for each mouse move or auto event until the
    // release. It redraws only when the pointer crosses the edge of the click area.
    do {
        const bool inside = clickRect.Contains(MakeLocal(event.mouse.where));
        if (inside != down) {
            down = inside;
            pressed_ = down;
            DrawView();
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    // `event` now holds the release, whose position the loop has not tested, so it is checked here
    // as well.
    if (clickRect.Contains(MakeLocal(event.mouse.where)) && down) Press();
    pressed_ = false;
    DrawView();
    ClearEvent(event);
}

void TButton::HandleBroadcast(TEvent& event) {
    switch (event.message.command) {
        case cmDefault:
            if (amDefault && !GetState(sfDisabled)) {
                Press();
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            // For example, when a Cancel button gains the focus, its grab broadcast turns this
            // button's default look off, and its release broadcast turns it on again.
            if ((flags & bfDefault) && event.message.infoPtr != this) {
                amDefault = event.message.command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged:
            // Equal values mean the two are out of step: disabled though the command is enabled,
            // or the reverse. Only then is the state changed and the button redrawn.
            if (GetState(sfDisabled) == CommandEnabled(command))
                SetState(sfDisabled, !CommandEnabled(command));
            break;
        default:
            break;
    }
}

void TButton::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        HandleMouseDown(event);
    } else if (event.what == evKeyDown) {
        HandleKey(event);
    } else if (event.what == evBroadcast) {
        HandleBroadcast(event);
    }
}

}  // namespace nivra
