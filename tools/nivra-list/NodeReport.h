#pragma once
// nivra-list --node: the nodelist's entries of addresses given on the
// command line, and the board's name in the report of a list.

#include <iosfwd>
#include <string>
#include <vector>

#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"

namespace nivra::listtool {

// ADDR<TAB>NAME<TAB>LOCATION<TAB>SYSOP<TAB>FLAGS<TAB>FREQ per address; an
// address not listed (or not an address) goes to standard error. True when
// every address was listed.
bool PrintNodeEntries(std::ostream& out, const std::vector<std::string>& addresses);

// board=ADDR<TAB>NAME when a nodelist is configured and lists the list's
// board (its To address, else the first address of its header).
void PrintBoardName(std::ostream& out, const TListStore& store, const TListSettings& settings);

}  // namespace nivra::listtool
