/*
 * Frames a single help viewer, gives it its colours and makes zooming a toggle between the
 * desktop's area and the earlier bounds.
 */
#include "helpview/HelpWindow.h"

#include "config/HelpContexts.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

THelpWindow::THelpWindow(std::unique_ptr<THelpFile> helpFile, int32_t context, TTopicHistory& history)
    : TWindow(TRect(0, 0, 50, 18), "Help", wnNoNumber) {
    options |= ofCentered;
    helpCtx = hcHelpWindow;
    TRect r = GetExtent();
    r.Grow(-2, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    // The viewer's constructor takes both scroll bars, so they have to be made before it.
    viewer_ = Insert(std::make_unique<THelpViewer>(r, h, v, std::move(helpFile), context, history));
}

const TPalette* THelpWindow::GetPalette() const {
    static const TPalette helpPalette{144, 145, 146, 147, 148, 149, 150, 151};
    return &helpPalette;
}

void THelpWindow::Zoom() {
    const TDesktop* desk = TProgram::deskTop;
    if (desk == nullptr || owner == nullptr || owner == desk) {
        TWindow::Zoom();
        return;
    }
    const TRect area = desk->GetBounds();
    // Bounds that differ from the area are kept in zoomRect before they are replaced, so the next
    // call, finding them equal, can restore them.
    if (GetBounds() != area) {
        zoomRect = GetBounds();
        Locate(area);
    } else {
        Locate(zoomRect);
    }
}

}  // namespace nivra
