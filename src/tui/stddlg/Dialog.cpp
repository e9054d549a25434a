/*
 * Turns leftover keys into dialog commands and closing commands into the end of a modal run. Esc
 * and Enter are cleared and put back as new events rather than acted on directly, so cmCancel
 * comes round again as a command before it reaches EndModal. The three colour schemes share one
 * layout and differ just in where their block of the application palette starts.
 */
#include "tui/stddlg/Dialog.h"

#include <vector>

#include "tui/core/Commands.h"
#include "tui/core/Keys.h"

namespace nivra {

namespace {

// Role n maps to base + n - 1: with the grey base of 32, dcFramePassive (1) gives 32 and
// dcReserved (32) gives 63.
TPalette DialogPalette(uint8_t base) {
    std::vector<uint8_t> entries;
    for (uint8_t i = 0; i < 32; ++i) entries.push_back(static_cast<uint8_t>(base + i));
    return TPalette(entries.data(), entries.size());
}

}  // namespace

TDialog::TDialog(const TRect& bounds, std::string aTitle) : TWindow(bounds, std::move(aTitle), wnNoNumber) {
    growMode = 0;
    options |= ofFitInOwner;
    flags = wfMove | wfClose;
    palette = dpGrayDialog;
}

const TPalette* TDialog::GetPalette() const {
    static const TPalette gray = DialogPalette(kGrayDialogBase);
    static const TPalette cyan = DialogPalette(kCyanDialogBase);
    static const TPalette blue = DialogPalette(kBlueDialogBase);
    switch (palette) {
        case dpBlueDialog:
            return &blue;
        case dpCyanDialog:
            return &cyan;
        default:
            return &gray;
    }
}

void TDialog::HandleEvent(TEvent& event) {
    // The window and its controls go first; a key they clear no longer matches evKeyDown below.
    TWindow::HandleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            ClearEvent(event);
            PutEvent(TEvent::Command(cmCancel));
        } else if (event.keyDown.keyCode == kbEnter) {
            ClearEvent(event);
            PutEvent(TEvent::Broadcast(cmDefault));
        }
    } else if (event.what == evCommand && GetState(sfModal)) {
        switch (event.message.command) {
            case cmOK:
            case cmCancel:
            case cmYes:
            case cmNo:
                EndModal(event.message.command);
                ClearEvent(event);
                break;
            default:
                break;
        }
    }
}

bool TDialog::Valid(uint16_t command) { return command == cmCancel || TWindow::Valid(command); }

// Halves round down: 48 x 18 in 80 x 25 leaves 16 columns on each side, 3 rows above and 4 below.
TRect CentredRect(const TRect& within, int width, int height) {
    const int x = within.a.x + (within.Width() - width) / 2;
    const int y = within.a.y + (within.Height() - height) / 2;
    return TRect(x, y, x + width, y + height);
}

}  // namespace nivra
