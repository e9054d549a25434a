#pragma once
// TFileList: the sorted two-column list of a file dialog over search
// records: ".." first, then directories, then files, each group by name
// ignoring case. Focusing an entry broadcasts cmFileFocused to the owner
// (info: the record); choosing one (double click, space) broadcasts
// cmFileDoubleClicked. Typing searches the names incrementally. It holds
// no dialog data.
//
// An entry whose `color` is not 0 has its text drawn in that foreground on
// the row's own background.
//
// Hooks for the program's own list: ReadDirectory (what is listed), Less
// (the order), GetText (how an entry reads; Draw may be overridden too).

#include <string>
#include <vector>

#include "tui/controls/SortedListBox.h"
#include "tui/stddlg/FileNames.h"

namespace nivra {

class TFileList : public TSortedListBox {
public:
    TFileList(const TRect& bounds, TScrollBar* aVScrollBar);

    std::string GetText(int32_t item, int maxLen) const override;
    std::string GetKey(int32_t item) const override;
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;
    uint8_t ItemColor(int32_t item, uint8_t rowColor) const override;
    void FocusItem(int32_t item) override;
    void SelectItem(int32_t item) override;
    size_t DataSize() const override { return 0; }
    void GetData(TDataRecord&) const override {}
    void SetData(const TDataRecord&, size_t&) override {}

    // Lists `dir` (absolute, no trailing "/") through `mask`; false when the
    // directory cannot be read (the list is then empty).
    virtual bool ReadDirectory(const std::string& dir, const std::string& mask);
    virtual bool Less(const TDirEntry& a, const TDirEntry& b) const;
    // Sorts, drops entries equal to their predecessor, shows the result.
    void NewEntries(std::vector<TDirEntry> aEntries);

    const std::vector<TDirEntry>& Entries() const { return entries; }
    const TDirEntry* Entry(int32_t item) const;

protected:
    std::vector<TDirEntry> entries;
};

}  // namespace nivra
