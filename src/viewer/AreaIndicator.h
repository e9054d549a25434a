#pragma once
// The area indicator on a file window's bottom frame line: names the file
// area of the focused line ("[" + title + "]") and opens the area list when
// clicked. Its viewer shows it while the window is active.

#include <string>
#include <utility>
#include <vector>

#include "platform/CodePages.h"
#include "tui/views/View.h"

namespace nivra {

struct TAreaRec;

class TAreaIndicator : public TView {
public:
    explicit TAreaIndicator(const TRect& bounds);
    ~TAreaIndicator() override;

    // null clears the text.
    using TView::SetData;
    // The area's name is in the list's code page `page`.
    void SetData(const TAreaRec* area, TCodePage page = TCodePage::Cp866);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    std::string Text;  // cp866; an ASCII stand-in where cp866 lacks a letter

private:
    std::vector<std::pair<int, char32_t>> wide_;  // those letters: index in Text, character
};

}  // namespace nivra
