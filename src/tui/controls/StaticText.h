#pragma once
// TStaticText: text that fills its rectangle and takes no events. Character
// 13 breaks a line, character 3 at the start of a line centres it, long
// lines wrap at blanks (see LayoutStaticText). Rows past the bottom are not
// shown.
//
// Colours: 1 the text (dialog role "static text").

#include <string>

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

protected:
    std::string text;
};

}  // namespace nivra
