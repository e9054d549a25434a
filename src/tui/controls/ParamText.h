#pragma once
// TParamText: a static text whose text is a format string (FormatStr: %s,
// %d, %5d, %-5d, %02d) filled from its parameters each time it is drawn.
// The progress and message windows change the parameters and redraw.

#include <string>
#include <vector>

#include "tui/controls/StaticText.h"
#include "tui/core/FormatStr.h"

namespace nivra {

class TParamText : public TStaticText {
public:
    TParamText(const TRect& bounds, std::string aFormat = {}, std::vector<TFormatArg> aParams = {});

    std::string GetText() const override;
    // Replaces the parameters and redraws.
    void SetParams(std::vector<TFormatArg> aParams);
    const std::vector<TFormatArg>& Params() const { return params; }

protected:
    std::vector<TFormatArg> params;
};

}  // namespace nivra
