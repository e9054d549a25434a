#pragma once
// The window that shows a piped child's output while it runs: as wide as
// the desktop and 10 rows high at its bottom, the newest lines at the
// bottom of its interior. It takes no events and is never selected; no
// event loop turns while it is up, so its owner paints the screen with
// TProgram::Flush().
//
// Colours: the window's scroller normal colour for the text.

#include <deque>
#include <string>

#include "tui/views/Window.h"

namespace nivra {

class TOutputView : public TView {
public:
    explicit TOutputView(const TRect& bounds);
    void Draw() override;
    const TPalette* GetPalette() const override;
    // Appends a line (as the child wrote it; UTF-8 is shown in code page
    // 866 where it decodes) and repaints. Only what fits is kept.
    void AddLine(const std::string& line);
    const std::deque<std::string>& Lines() const { return lines_; }

private:
    std::deque<std::string> lines_;
};

class TOutputWindow : public TWindow {
public:
    static constexpr int kHeight = 10;
    // The window's place on a desktop of that extent.
    static TRect PlaceFor(const TRect& desktopExtent);

    explicit TOutputWindow(const TRect& bounds);
    void HandleEvent(TEvent& event) override;
    void AddLine(const std::string& line) { view_->AddLine(line); }
    TOutputView& View() { return *view_; }

private:
    TOutputView* view_ = nullptr;
};

}  // namespace nivra
