#pragma once
// TDirListBox: the directory tree of the change-directory dialog: the root,
// each directory on the way down to the current one, then the current
// directory's subdirectories, indented with tree lines. Choosing an entry
// (double click, space) sends cmChangeDir to the dialog; moving the focus
// broadcasts cmDirFocused, so the dialog can show the entry. It holds no
// dialog data.
//
// Hook: ReadSubdirs lists the subdirectories shown under the current one.

#include <string>
#include <vector>

#include "tui/controls/ListBox.h"

namespace nivra {

class TDirListBox : public TListBox {
public:
    TDirListBox(const TRect& bounds, TScrollBar* aVScrollBar);

    void FocusItem(int32_t item) override;
    void SelectItem(int32_t item) override;
    size_t DataSize() const override { return 0; }
    void GetData(TDataRecord&) const override {}
    void SetData(const TDataRecord&, size_t&) override {}

    // Shows the tree for `dir` (absolute) and focuses `dir` itself.
    void NewDirectory(const std::string& dir);
    // The full path of an entry; empty out of range.
    std::string PathOf(int32_t item) const;
    // Letters cp866 lacks in an entry's name.
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;
    // Subdirectory names of `dir`, sorted; hidden ones left out.
    virtual std::vector<std::string> ReadSubdirs(const std::string& dir) const;

    std::string dir;
    int32_t cur = 0;  // the entry of `dir`

protected:
    std::vector<std::string> paths;
    std::vector<std::vector<std::pair<int, char32_t>>> wides;
};

}  // namespace nivra
