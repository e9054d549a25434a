#pragma once
// TDialog: a window for controls, grey by default. Esc cancels (cmCancel);
// Enter goes to the default button as the cmDefault broadcast. While it
// runs modally, cmOK, cmCancel, cmYes and cmNo end it with that command;
// Valid asks the controls first, except for cmCancel, which always goes.
// A dialog can be moved and closed but not resized or zoomed.

#include <string>

#include "tui/views/Window.h"

namespace nivra {

// Dialog palettes, in TWindow::palette.
enum TDialogPalette : uint8_t { dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2 };

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string aTitle);

    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    bool Valid(uint16_t command) override;
};

// A rectangle of the given size centred in `within` (local coordinates of
// the group that will hold it).
TRect CentredRect(const TRect& within, int width, int height);

}  // namespace nivra
