#pragma once
// File-system helpers of the standard file dialogs: wildcard matching,
// path splitting and expansion, directory reading into search records.
// POSIX paths with "/"; masks in the DOS manner ("*.*" matches names
// without a dot too), compared without regard to case.
//
// The dialogs work in shown names (code page 866, platform/FileNameText.h):
// the records carry them, masks match them, and the paths given to the
// functions below that look at the disk are shown or typed ones (real ones
// work too), found on disk through RealFileName.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Paths.h"  // HasWildcards

namespace nivra {

// File attributes of a search record.
enum : uint16_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
};

// One entry of a file list: what a directory search reports.
struct TDirEntry {
    uint16_t attr = 0;
    uint32_t time = 0;  // packed DOS date and time of the last change
    int64_t size = 0;
    std::string name;   // shown: characters cp866 lacks as stand-ins, kept in `wide`
    uint8_t color = 0;  // foreground for lists that colour entries; 0: the list's own
    std::vector<std::pair<int, char32_t>> wide;  // index in name, character

    bool IsDirectory() const { return (attr & faDirectory) != 0; }
};

// '*' any run, '?' one character; "*.*" and "*" match every name. Both
// are shown names (ShownFileName): case is ignored for the letters of
// either's own characters, cp866's and those a name kept in UTF-8 holds.
bool MatchWildcard(std::string_view name, std::string_view mask);

// `name` made absolute against `dir` and normalised ("a/../b" -> "b"); a
// trailing "/" is kept off except for the root.
std::string ExpandPath(std::string_view name, std::string_view dir);
// Directory part with its trailing "/", and the rest.
std::string DirOf(std::string_view path);
std::string NameOf(std::string_view path);

// True when the shown or typed path names a directory on disk.
bool IsShownDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
// A name part free of characters no list file name should hold.
bool ValidFileName(std::string_view name);

// The subdirectories (without "." and hidden ones), with ".." unless `dir`
// is the root, and the files matching `mask` (hidden files left out), in
// directory order. False when the directory cannot be read (".." is
// there all the same, so that the operator can leave it).
bool ReadDirectory(const std::string& dir, std::string_view mask, std::vector<TDirEntry>& out);

}  // namespace nivra
