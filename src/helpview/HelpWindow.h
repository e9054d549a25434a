#pragma once
// THelpWindow: the modal "Help" window, 50 x 18 centred on the desktop,
// with no number, holding one THelpViewer (inset 2 columns and 1 row) and
// the standard scroll bars, which also take the scrolling keys. Its eight
// colours are entries 144 to 151 of the application palette (HELPCOLORS):
// frame passive, frame active, frame icons, scroll bar page, scroll bar
// controls, normal text, cross reference, selected cross reference.

#include <memory>

#include "helpview/HelpViewer.h"
#include "tui/views/Window.h"

namespace nivra {

class THelpWindow : public TWindow {
public:
    // The run's topic history goes to the viewer.
    THelpWindow(std::unique_ptr<THelpFile> helpFile, int32_t context, TTopicHistory& history);

    const TPalette* GetPalette() const override;
    // Zooms to the desktop's area: the window may run in the application
    // group (above the menus), where the owner's extent is the screen.
    void Zoom() override;
    THelpViewer* Viewer() const { return viewer_; }

private:
    THelpViewer* viewer_ = nullptr;
};

}  // namespace nivra
