#pragma once
// Small boxes shown on the desktop around long work (loading, searching,
// unpacking): framed, untitled, centred horizontally, never modal, taking
// no events. The caller inserts one before the work and destroys it after;
// while the work runs the box is painted by TProgram::Flush(), since no
// event loop turns.

#include <memory>
#include <string>
#include <vector>

#include "tui/core/FormatStr.h"
#include "tui/views/Window.h"

namespace nivra {

// A static text over a rectangle: character 13 breaks a line, 3 centres it.
class TBoxText : public TView {
public:
    TBoxText(const TRect& bounds, std::string text);
    // With characters cp866 lacks (a file's name), shown where they fall.
    TBoxText(const TRect& bounds, TShownText text);
    void Draw() override;
    const TPalette* GetPalette() const override;
    void SetText(std::string text);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    std::vector<std::pair<int, char32_t>> wide_;
};

class TMessageWindow : public TWindow {
public:
    // `format` and `params` go through FormatShown (a TShownText parameter
    // keeps its characters cp866 lacks); the text fills the interior.
    TMessageWindow(const TRect& bounds, const std::string& format,
                   const std::vector<TFormatArg>& params = {});

    void HandleEvent(TEvent& event) override;

    // Puts the window on the desktop, centred horizontally, and paints the
    // screen at once. Returns it (null when there is no desktop).
    static TMessageWindow* ShowOnDesktop(std::unique_ptr<TMessageWindow> window);
    // Takes it off the desktop and destroys it; null is allowed.
    static void RemoveFromDesktop(TMessageWindow* window);

protected:
    TBoxText* text_ = nullptr;
};

}  // namespace nivra
