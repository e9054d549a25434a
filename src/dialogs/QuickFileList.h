#pragma once
// TQuickFileList: the open dialog's file list. Listing a directory puts in
// the quick directories (QuickDirs.h) as entries of their own, the
// subdirectories and ".." in the HIGHDIR colour, and the files matching
// the mask in their HIGHLIGHT colour (27 when none matches). When memory
// runs out while the entries are made, message 1 is shown in a warning box
// and what was made so far is listed.

#include <string>
#include <vector>

#include "dialogs/DirEntryList.h"

namespace nivra {

class TQuickFileList : public TDirEntryListBox {
public:
    TQuickFileList(const TRect& bounds, TScrollBar* aVScrollBar);

    bool ReadDirectory(const std::string& dir, const std::string& mask) override;

    // The entries a directory listing gives, coloured, quick directories
    // first, unsorted. False when the directory could not be read.
    static bool CollectEntries(const std::string& dir, const std::string& mask, std::vector<TDirEntry>& out);
};

}  // namespace nivra
