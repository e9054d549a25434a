#pragma once
// TStaticText: text that fills its rectangle and takes no events. Character
// 13 breaks a line, character 3 at the start of a line centres it, long
// lines wrap at blanks (see LayoutStaticText). Rows past the bottom are not
// shown. Characters cp866 lacks (SetWide: index in the text, character)
// show over their stand-ins wherever the layout puts them.
//
// Colours: 1 the text (dialog role "static text").

#include <string>
#include <utility>
#include <vector>

#include "tui/views/View.h"

namespace nivra {

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string aText);

    void Draw() override;
    const TPalette* GetPalette() const override;
    // The text to lay out; TParamText formats it first.
    virtual std::string GetText() const;
    void SetText(std::string aText);
    // Goes with the text (GetText's): a new text keeps them until replaced.
    void SetWide(std::vector<std::pair<int, char32_t>> aWide);

protected:
    std::string text;
    std::vector<std::pair<int, char32_t>> wide;
};

}  // namespace nivra
