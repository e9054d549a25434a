#pragma once
// The screen's bottom line: what the viewer that changed last says
// (cmViewerChanged). A click on its right end opens "Go to line", a little
// further left "Set average CPS" (both sent to the desktop, where the
// focused viewer takes them).

#include "tui/views/View.h"
#include "viewer/StatusInfo.h"

namespace nivra {

class TStatusView : public TView {
public:
    explicit TStatusView(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    TStatusInfo Info;
};

}  // namespace nivra
