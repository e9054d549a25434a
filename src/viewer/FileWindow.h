#pragma once
// The desktop window that shows one list: its TFileListViewer over the
// interior, the standard vertical scroll bar, an optional horizontal one
// ([INTERFACE] HSCROLLBAR) and the area indicator on the bottom frame line.
// Windows are numbered by one program-wide counter that is never reset.
//
// A window whose list failed to load refuses the view check (the viewer's
// Valid), so the application destroys it before it is shown.

#include <string>

#include "tui/views/Window.h"

namespace nivra {

class TAreaIndicator;
class TFileListViewer;

class TFileWindow : public TWindow {
public:
    // archive: the archive an extracted list came from.
    TFileWindow(const std::string& listPath, bool fromArchive, const std::string& archive = {});
    ~TFileWindow() override;

    void HandleEvent(TEvent& event) override;
    void SizeLimits(TPoint& min, TPoint& max) const override;
    const TPalette* GetPalette() const override;

    TFileListViewer* Viewer() const { return viewer_; }
    TAreaIndicator* Indicator() const { return indicator_; }

    // The number the next window gets (1 for the first of the run).
    static int16_t NextNumber();

private:
    TFileListViewer* viewer_ = nullptr;
    TAreaIndicator* indicator_ = nullptr;
};

}  // namespace nivra
