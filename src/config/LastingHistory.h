#pragma once
// The input lines' histories kept between runs: search texts, masks,
// directories, opened lists. One small file, $XDG_STATE_HOME/nivra/history
// (~/.local/state/nivra/history by default), shared by every running
// program: each writes under an exclusive lock, merging its own lists into
// what the file holds by then, and replaces the file whole, so a reader
// sees the old file or the new, never half of one.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nivra {

// Texts by history list number, newest first.
using THistoryLists = std::map<std::uint8_t, std::vector<std::string>>;

// The file for the environment: NIVRA_HISTORY (NO: none kept), else
// under XDG_STATE_HOME, else HOME; "" when none.
std::string LastingHistoryFile();

// The file's lists; none when it is missing. A damaged file (not ours,
// a line that does not parse) is ignored whole and `why` says so.
THistoryLists ReadLastingHistory(const std::string& path, std::string* why = nullptr);

// Merges `lists` into the file: each list's own texts first, in their
// order, then the file's other texts of that list, at most `limit` in all.
// Lists the file holds and `lists` does not stay as they are. False (and
// `why`) when the file cannot be written; the file is then as it was.
bool MergeLastingHistory(const std::string& path, const THistoryLists& lists, int limit,
                         std::string* why = nullptr);

}  // namespace nivra
