#pragma once
// TFrame: the border of a window: a double line when the window is active,
// single when passive; the title centred on the top row, the window number
// at the top right, the close icon [■] at the top left and the zoom icon
// (↑ / ↕) at the top right when the window's flags allow them. A press on
// the top row drags the window, on the bottom-right corner resizes it; a
// click on the close icon sends cmClose, on the zoom icon (or a double
// click on the top row) cmZoom to the window. The broadcast cmUpdateTitle
// repaints the title, for windows whose GetTitle changes by itself.
//
// Colours (from the window palette): 1 passive frame, 2 active frame,
// 3 icons; while dragging the frame takes the icon colour.

#include "tui/views/View.h"

namespace nivra {

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void SetState(uint16_t aState, bool enable) override;

private:
    void DrawTop(int attr, int iconAttr);
    void HandleMouseDown(TEvent& event);
};

}  // namespace nivra
