#pragma once
// THistory: the small down-arrow button right of an input line. A click on
// it, or the Down key while its line has the focus, opens a history window
// over the line (one row above it to seven below, inside the dialog) and
// puts the chosen text into the line. The line's text is recorded in the
// history list when the line gives up the focus, when the dialog closes by
// a button (cmRecordHistory), and when the window opens.
//
// Hooks for derived buttons: InitHistoryWindow makes the window (the
// address pick list makes its own), RecordHistory keeps a text.
//
// Colours: 1 arrow, 2 sides.

#include <cstdint>
#include <memory>
#include <string>

#include "tui/views/View.h"

namespace nivra {

class TInputLine;
class THistoryWindow;

class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    virtual std::unique_ptr<THistoryWindow> InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(const std::string& text);
    // Opens the window (see above); returns its closing command.
    uint16_t Open();

    TInputLine* link;
    uint8_t historyId;
};

}  // namespace nivra
