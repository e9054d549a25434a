#pragma once
// THistoryWindow: the small framed window that a history button opens over
// its input line, holding a history viewer with both scroll bars (which
// take the keys the viewer leaves). It has only a close box; a click
// outside it cancels. Runs modally in the dialog; GetSelection is the
// chosen text after it ended with cmOK.
//
// The viewer comes from a factory so that derived buttons can show another
// list (the address pick list) in the same window.
//
// Colours: mapped into the dialog's input and history entries.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/CodePages.h"
#include "tui/controls/HistoryViewer.h"
#include "tui/views/Window.h"

namespace nivra {

class THistoryWindow : public TWindow {
public:
    using ViewerFactory =
        std::function<std::unique_ptr<THistoryViewer>(const TRect& bounds, TScrollBar* h, TScrollBar* v)>;

    // A window over history list `historyId`.
    THistoryWindow(const TRect& bounds, uint8_t historyId);
    THistoryWindow(const TRect& bounds, const ViewerFactory& makeViewer);

    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual std::string GetSelection() const;
    // The chosen entry with the characters cp866 lacks it holds.
    TShownText GetShownSelection() const;
    // False when the list has no entry: a cmOK then chooses nothing.
    bool HasSelection() const;

    THistoryViewer* viewer = nullptr;
};

}  // namespace nivra
