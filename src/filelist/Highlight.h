#pragma once
// Colours of file names by mask, for the file dialog's list and the list of
// a packed file's members.

#include <cstdint>
#include <string_view>

namespace nivra {

// The colour a file name gets from [INTERFACE] HIGHLIGHT colour mask...
// keys: the first mask, in key order and then value order, that the
// name matches (MatchShownMask, case ignored for every letter) gives its
// key's colour. The name is shown (ShownFileName's form) or stored as an
// archive has it; a name or mask that is UTF-8 reads as UTF-8.
// A key needs an integer colour and at least one mask. 0 when no mask
// matches. Selects [INTERFACE] in the configuration lookup.
uint8_t HighlightColor(std::string_view name);

// The colour of a file that no HIGHLIGHT mask matches.
inline constexpr uint8_t kPlainFileColor = 27;

}  // namespace nivra
