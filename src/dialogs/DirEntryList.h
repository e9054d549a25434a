#pragma once
// TDirEntryListBox: the sorted, coloured list of TDirEntry records that the
// file dialog lists a directory in and the member chooser lists a packed
// file in. Give it records with NewEntries (it sorts them and drops an
// entry equal to one before it); read them back with Entry(i) / Entries().
// Focusing an entry broadcasts cmFileFocused and choosing one (double
// click, Space) cmFileDoubleClicked to the owner, info: the record; typing
// searches the names incrementally (TSortedListBox), afresh each time the
// list gets the focus.
//
// Order: ".." first, then quick directories, directories, files (any other
// record, e.g. an archive member), drives last; within a group by name
// upper-cased, then by the name's own bytes, so that names differing only
// in letter case (two files on this host) both stay.
//
// Text: a quick directory its label (the only text the horizontal bar, if
// any, scrolls), a directory its name and "/", a drive its name in
// brackets ("[/]"), a file its name as it is. Names are never cut in the
// records; a column shows what fits. A record's colour, when not 0,
// replaces the foreground of the row's colour (low four bits).

#include <cstdint>
#include <string>

#include "tui/stddlg/FileList.h"
#include "tui/stddlg/FileNames.h"

namespace nivra {

// Attribute bits of records that stand for no file.
inline constexpr uint16_t faDrive = 0x100;     // with faDirectory: the root, where DOS lists drives
inline constexpr uint16_t faQuickDir = 0x200;  // with faDirectory: a quick directory; time = its table index

class TDirEntryListBox : public TFileList {
public:
    TDirEntryListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar,
                     TScrollBar* aHScrollBar = nullptr);

    enum Group { gParent = 0, gQuickDir = 1, gDirectory = 2, gFile = 3, gDrive = 4 };
    static Group GroupOf(const TDirEntry& e);
    // The record's text as a column shows it, before cutting.
    static std::string TextOf(const TDirEntry& e);

    std::string GetText(int32_t item, int maxLen) const override;
    bool Less(const TDirEntry& a, const TDirEntry& b) const override;
    void Draw() override;
    void SetState(uint16_t aState, bool enable) override;

private:
    void DrawRow(int row);
    void PlaceCursor();
};

}  // namespace nivra
