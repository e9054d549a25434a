#pragma once
// TLabel: the caption of a control. Its `~x~` letter is a hot key: Alt+x
// (or plain x when the focused control left the key alone) focuses the
// linked control, as does a click on the label. While the link has the
// focus the label is drawn highlighted. A label without link (nullptr) is
// just a text with highlighted runs.
//
// Colours: 1 normal, 2 highlighted, 3 shortcut, 4 shortcut highlighted.

#include <string>

#include "tui/controls/StaticText.h"

namespace nivra {

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string aText, TView* aLink);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    TView* link;
    bool light = false;

protected:
    bool IsHotKey(const TEvent& event) const;
    void FocusLink(TEvent& event);
};

}  // namespace nivra
