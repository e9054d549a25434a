#pragma once
// printf-like formatting for message texts: %s, %d, %5d, %-5d, %02d (width,
// '-' for left alignment, '0' for zero fill) and %% for a percent sign.
// Arguments are taken in order; a missing argument formats as empty, an
// argument of the other kind is converted (a number for %s prints in
// decimal, a string for %d prints as it stands).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nivra {

using TFormatArg = std::variant<int64_t, std::string>;

std::string FormatStr(std::string_view format, const std::vector<TFormatArg>& args);

}  // namespace nivra
