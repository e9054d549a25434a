/*
 * Keeps the inherited text as the format and fills it from the stored parameters on every GetText,
 * so SetParams only swaps them and redraws.
 */
#include "tui/controls/ParamText.h"

namespace nivra {

TParamText::TParamText(const TRect& bounds, std::string aFormat, std::vector<TFormatArg> aParams)
    : TStaticText(bounds, std::move(aFormat)), params(std::move(aParams)) {}

std::string TParamText::GetText() const { return FormatStr(text, params); }

void TParamText::SetParams(std::vector<TFormatArg> aParams) {
    params = std::move(aParams);
    DrawView();
}

}  // namespace nivra
