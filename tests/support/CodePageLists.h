#pragma once
// Generated board lists in a given code page, for the code page guess, the
// search and the screens: an area header framed in box drawing where the
// page has it, file entries with Russian (or Swedish, Portuguese)
// descriptions in mixed case, CR LF line ends. The same arguments always
// give the same bytes.

#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace nivra::cptest {

enum class ListText { Russian, Swedish, Portuguese };

// `lines` entry lines (plus the header) in `page`; text the page lacks
// is left out character by character.
std::string GeneratedList(TCodePage page, ListText text, int lines, bool boxes = true);

// UTF-8 text converted to `page` (characters the page lacks left out).
std::string InPage(TCodePage page, std::string_view utf8);

}  // namespace nivra::cptest
