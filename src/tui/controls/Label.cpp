#include "tui/controls/Label.h"

#include "platform/Cp866Case.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/core/Markers.h"
#include "tui/views/Group.h"

namespace nivra {

TLabel::TLabel(const TRect& bounds, std::string aText, TView* aLink)
    : TStaticText(bounds, std::move(aText)), link(aLink) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void TLabel::Draw() {
    // The low byte is the palette entry for plain text, the high byte the one for the shortcut:
    // 0x0402 means entries 2 and 4.
    const uint16_t attrs = light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(attrs & 0xFF), size.x);
    if (size.x > 1) b.MoveCStr(1, text, attrs);
    if (ShowMarkers && light) b.PutChar(0, SpecialChars[0]);
    WriteLine(0, 0, size.x, 1, b);
}

const TPalette* TLabel::GetPalette() const {
    static const TPalette palette{dcLabelNormal, dcLabelHighlight, dcLabelShortcut, dcLabelShortcut};
    return &palette;
}

bool TLabel::IsHotKey(const TEvent& event) const {
    const char c = HotKey(text);
    // Without this, a key that carries character 0 would match a label that has no hot key.
    if (c == 0) return false;
    if (event.keyDown.keyCode == GetAltCode(c)) return true;
    // A plain letter counts only in the post-process pass; earlier it would steal letters being
    // typed into an input line.
    return owner != nullptr && owner->phase == TGroup::phPostProcess &&
           Cp866Upper(event.keyDown.charCode) == static_cast<uint8_t>(c);
}

void TLabel::FocusLink(TEvent& event) {
    if (link != nullptr && (link->options & ofSelectable) && !link->GetState(sfDisabled)) link->Focus();
    // Cleared even when the link is missing, disabled or not selectable, so the key or click goes
    // no further.
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == evMouseDown) {
        FocusLink(event);
    } else if (event.what == evKeyDown) {
        if (IsHotKey(event)) FocusLink(event);
    } else if (event.what == evBroadcast && link != nullptr &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus) &&
               event.message.infoPtr == link) {
        light = event.message.command == cmReceivedFocus;
        DrawView();
    }
}

}  // namespace nivra
