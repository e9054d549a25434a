#pragma once
// The wildcard matcher shared by the [LIST] NAME lookup, selection by mask
// and the file dialog's colouring. "*" skips any run, k "?" skip at most k
// characters; the name need not be used up (a mask without wildcards is a
// prefix test); case is compared as given, callers fold it when they want.

#include <string_view>

namespace nivra {

bool MatchMask(std::string_view name, std::string_view mask);
// The same by characters, for names and masks with letters cp866 lacks.
bool MatchMask(std::u32string_view name, std::u32string_view mask);

// A shown name (ShownFileName's form: cp866, or UTF-8 where it has letters
// cp866 lacks) against a typed or configured mask in the same form, case
// ignored for every letter; "?" takes one letter, not one byte of it.
bool MatchShownMask(std::string_view name, std::string_view mask);

}  // namespace nivra
