#pragma once
// The file dialogs' settings: the quick-directory table and the colours of
// quick-directory and directory entries. Rebuilt by ReadQuickDirs on every
// configuration reading; read by the file list while it lists a directory.
//
// The table starts with the root "/", which stands where a DOS host lists
// its drives, then one entry per [DIRECTORY] SHORT key in file order.

#include <cstdint>
#include <string>
#include <vector>

namespace nivra {

inline constexpr std::size_t kMaxQuickDirs = 64;
inline constexpr uint8_t kDefaultHighShort = 5;
inline constexpr uint8_t kDefaultHighDir = 10;

struct TQuickDir {
    std::string label;  // what the list shows
    std::string path;   // ends in "/"; "\" in the setting read as "/"
    bool drive = false;
};

// [DIRECTORY] SHORT label path (both strings; a key without them is
// skipped), [INTERFACE] HIGHSHORT and HIGHDIR (the low four bits of an
// integer; 0, absent or not an integer gives the default).
void ReadQuickDirs();

const std::vector<TQuickDir>& QuickDirs();
uint8_t HighShortColor();
uint8_t HighDirColor();

}  // namespace nivra
