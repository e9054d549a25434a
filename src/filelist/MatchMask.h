#pragma once
// The wildcard matcher shared by the [LIST] NAME lookup, selection by mask
// and the file dialog's colouring. "*" skips any run, k "?" skip at most k
// characters; the name need not be used up (a mask without wildcards is a
// prefix test); case is compared as given, callers fold it when they want.

#include <string_view>

namespace nivra {

bool MatchMask(std::string_view name, std::string_view mask);

}  // namespace nivra
