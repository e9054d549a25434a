#pragma once
// TWindow: a framed, movable group on the desktop. Number 1-9 is shown in
// the frame and selects the window by Alt+digit (cmSelectWindowNum);
// wnNoNumber shows none. flags say what the frame offers and what the
// keyboard and mouse may do. Closing (cmClose) destroys the window after
// Valid(cmClose); the destruction is posted so it never happens inside the
// window's own handler. A modal window (Close included) ends its run with
// cmCancel instead, and its runner destroys it.

#include <string>
#include <utility>
#include <vector>

#include "tui/views/Group.h"

namespace nivra {

class TFrame;
class TScrollBar;

enum : uint8_t {
    wfMove = 0x01,
    wfGrow = 0x02,
    wfClose = 0x04,
    wfZoom = 0x08,
};

enum : int16_t { wnNoNumber = 0 };

enum TWindowPalette : uint8_t { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };

// StandardScrollBar options.
enum : uint16_t {
    sbHorizontal = 0x0000,
    sbVertical = 0x0001,
    sbHandleKeyboard = 0x0002,
};

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string aTitle, int16_t aNumber);

    virtual const std::string& GetTitle(int maxSize) const;
    // The title's letters cp866 lacks go with it: a new title drops them.
    void SetTitle(std::string aTitle);
    // Letters cp866 lacks of a text placed at cell `at` of the title.
    void SetTitleWide(const std::vector<std::pair<int, char32_t>>& wide, int at);
    virtual void Close();
    virtual void Zoom();
    // A scroll bar along the right edge (vertical) or bottom edge
    // (horizontal), inside the frame, inserted and returned.
    TScrollBar* StandardScrollBar(uint16_t aOptions);

    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void SetState(uint16_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) const override;

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;  // bounds to return to when zoomed
    int16_t number;
    uint8_t palette = wpBlueWindow;
    TFrame* frame = nullptr;
    std::string title;
    std::vector<std::pair<int, char32_t>> titleWide;  // characters cp866 lacks in title

    static constexpr TPoint minWinSize{16, 6};

protected:
    void HandleCommand(TEvent& event);
    void HandleBroadcast(TEvent& event);
};

}  // namespace nivra
