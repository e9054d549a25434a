#pragma once
// The "Fileareas" pick list: a list viewer over a list's recognised areas
// and the dialog around it. The viewer executes the dialog with the
// current area as its data and jumps to the area chosen.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/CodePages.h"
#include "tui/views/ListViewer.h"

namespace nivra {

class TAreaCollection;
class TDialog;
class TScrollBar;

// One column of area names. Its data is one int32_t, the item number:
// SetData focuses that item, GetData returns the focused one. The
// collection is not owned and must outlive the viewer.
class TAreaListViewer : public TListViewer {
public:
    TAreaListViewer(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar, const TAreaCollection* areas,
                    TCodePage page = TCodePage::Cp866);

    std::string GetText(int32_t item, int maxLen) const override;
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;
    // A double click (or Space) on an area picks it: the dialog ends with
    // cmOK, as the address pick list does.
    void SelectItem(int32_t item) override;
    size_t DataSize() const override;
    void GetData(TDataRecord& rec) const override;
    void SetData(const TDataRecord& rec, size_t& pos) override;

private:
    const TAreaCollection* areas_;
    TCodePage page_;  // the list's code page: names are shown from it
};

// Height of the "Fileareas" dialog: 14, grown to fit every area when the
// desktop allows, and never taller than the desktop less two rows.
int AreaListDialogHeight(int areaCount, int desktopHeight);

// The "Fileareas" dialog over `areas`, centred, sized for the program's
// desktop; its data record is the area viewer's item number. The
// collection must outlive the dialog.
std::unique_ptr<TDialog> CreateAreaListDialog(const TAreaCollection& areas,
                                              TCodePage page = TCodePage::Cp866);

}  // namespace nivra
