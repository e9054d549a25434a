#pragma once
// printf-like formatting for message texts: %s, %d, %5d, %-5d, %02d (width,
// '-' for left alignment, '0' for zero fill) and %% for a percent sign.
// Arguments are taken in order; a missing argument formats as empty, an
// argument of the other kind is converted (a number for %s prints in
// decimal, a string for %d prints as it stands). A TShownText argument
// prints its cells; FormatShown carries its characters cp866 lacks along.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

using TFormatArg = std::variant<int64_t, std::string, TShownText>;

std::string FormatStr(std::string_view format, const std::vector<TFormatArg>& args);
// The same with the characters cp866 lacks of the TShownText arguments at
// the cells their text landed on.
TShownText FormatShown(std::string_view format, const std::vector<TFormatArg>& args);

}  // namespace nivra
