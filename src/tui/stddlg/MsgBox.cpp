/*
 * Turns a message and a word of option flags into a modal dialog and returns the command that
 * closed it. The MessageBox forms choose a centred rectangle and the MessageBoxRect forms take
 * one; both end in MakeMessageBox, which lays out text and buttons, and RunOnDesktop, which
 * executes the result. Plain strings are wrapped in a TShownText with no wide characters, so there
 * is a single layout path.
 */
#include "tui/stddlg/MsgBox.h"

#include <any>

#include "tui/controls/Button.h"
#include "tui/controls/StaticText.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

// Indexed by the low two option bits, so the order must match mfWarning to mfConfirmation, 0 to 3.
constexpr const char* kTitles[] = {"Warning", "Error", "Information", "Confirm"};

struct ButtonKind {
    uint16_t flag;
    const char* title;
    uint16_t command;
};

// Table order is the order on screen, whatever order the flags were combined in.
constexpr ButtonKind kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

// A row of buttons is walked with the arrows as well as with Tab: a user
// who pressed Right to reach No must not have Enter answer Yes.
class TMessageDialog : public TDialog {
public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        // The base class goes first, so arrows are taken here only if the event is still a key
        // press afterwards. Right moves the focus forward, Left back.
        if (event.what != evKeyDown) return;
        const uint16_t key = event.keyDown.keyCode;
        if (key != kbLeft && key != kbRight) return;
        FocusNext(key == kbRight);
        ClearEvent(event);
    }
};

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

// Owns the dialog for the whole run and destroys it on return, so only the command survives.
uint16_t RunOnDesktop(std::unique_ptr<TDialog> d) {
    if (d == nullptr || TProgram::deskTop == nullptr) return cmCancel;
    return TProgram::deskTop->ExecView(d.get());
}

TRect DesktopCentred(int width, int height) {
    const TRect desk = TProgram::deskTop != nullptr ? TProgram::deskTop->GetExtent() : TRect(0, 0, 80, 23);
    return CentredRect(desk, width, height);
}

}  // namespace

std::unique_ptr<TDialog> MakeMessageBox(const TRect& bounds, std::string_view msg, uint16_t options) {
    return MakeMessageBox(bounds, TShownText{std::string(msg), {}}, options);
}

std::unique_ptr<TDialog> MakeMessageBox(const TRect& bounds, const TShownText& msg, uint16_t options) {
    auto d = std::make_unique<TMessageDialog>(bounds, kTitles[options & 0x3]);
    const TPoint sz = d->size;
    auto* text = d->Insert(std::make_unique<TStaticText>(TRect(3, 2, sz.x - 2, sz.y - 3), msg.cells));
    text->SetWide(msg.wide);
    std::vector<const ButtonKind*> chosen;
    for (const ButtonKind& b : kButtons) {
        if (options & b.flag) chosen.push_back(&b);
    }
    const int n = static_cast<int>(chosen.size());
    const int total = n * kButtonWidth + (n > 0 ? (n - 1) * kButtonGap : 0);
    // Centres the row: three buttons take 3 * 10 + 2 * 2 = 34 columns, so in a box 40 wide they
    // start at 3, 15 and 27.
    int x = (sz.x - total) / 2;
    // With no buttons and mfDefaultLast this is -1, which is harmless: the loop does not run and
    // `focus` stays null.
    const int chief = (options & mfDefaultLast) ? n - 1 : 0;
    TView* focus = nullptr;
    for (int i = 0; i < n; ++i) {
        const uint8_t flags = i == chief ? bfDefault : bfNormal;
        TView* button = d->Insert(std::make_unique<TButton>(TRect(x, sz.y - 3, x + kButtonWidth, sz.y - 1),
                                                            chosen[i]->title, chosen[i]->command, flags));
        if (i == chief) focus = button;
        x += kButtonWidth + kButtonGap;
    }
    // Needed only when the default is not the first button; otherwise the focus is left as
    // insertion set it.
    if (focus != nullptr && chief != 0) focus->Select();
    return d;
}

uint16_t MessageBoxRect(const TRect& bounds, std::string_view msg, uint16_t options) {
    return RunOnDesktop(MakeMessageBox(bounds, msg, options));
}

uint16_t MessageBox(std::string_view msg, uint16_t options) {
    return MessageBoxRect(DesktopCentred(kMessageBoxWidth, kMessageBoxHeight), msg, options);
}

uint16_t MessageBoxRect(const TRect& bounds, const TShownText& msg, uint16_t options) {
    return RunOnDesktop(MakeMessageBox(bounds, msg, options));
}

uint16_t MessageBox(const TShownText& msg, uint16_t options) {
    return MessageBoxRect(DesktopCentred(kMessageBoxWidth, kMessageBoxHeight), msg, options);
}

uint16_t MessageBox(std::string_view format, const std::vector<TFormatArg>& params, uint16_t options) {
    // Formatting yields a TShownText, so wide characters from the arguments reach the box.
    return MessageBox(FormatShown(format, params), options);
}

}  // namespace nivra
