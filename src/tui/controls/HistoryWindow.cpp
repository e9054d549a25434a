#include "tui/controls/HistoryWindow.h"

#include "tui/core/Commands.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId)
    : THistoryWindow(bounds, [historyId](const TRect& r, TScrollBar* h, TScrollBar* v) {
          return std::make_unique<THistoryViewer>(r, h, v, historyId);
      }) {}

THistoryWindow::THistoryWindow(const TRect& bounds, const ViewerFactory& makeViewer)
    : TWindow(bounds, std::string(), wnNoNumber) {
    flags = wfClose;
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = GetExtent();
    r.Grow(-1, -1);
    // An empty factory leaves `viewer` null, which HasSelection allows for.
    if (makeViewer) viewer = Insert(makeViewer(r, h, v));
    if (viewer != nullptr) viewer->Select();
}

const TPalette* THistoryWindow::GetPalette() const {
    static const TPalette kPalette{dcInputNormal,        dcInputNormal, dcInputArrows,   dcHistoryBarPage,
                                   dcHistoryBarControls, dcInputNormal, dcInputSelected, dcReserved};
    return &kPalette;
}

void THistoryWindow::HandleEvent(TEvent& event) {
    // Tested before the base class gets the click, and only while the window runs modally.
    if (event.what == evMouseDown && GetState(sfModal) && !MouseInView(event.mouse.where)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
}

bool THistoryWindow::HasSelection() const { return viewer != nullptr && viewer->Range > 0; }

TShownText THistoryWindow::GetShownSelection() const {
    if (!HasSelection()) return {};
    return TShownText{viewer->GetText(viewer->Focused, 255), viewer->GetWide(viewer->Focused)};
}

std::string THistoryWindow::GetSelection() const {
    if (!HasSelection()) return {};
    return viewer->GetText(viewer->Focused, 255);
}

}  // namespace nivra
