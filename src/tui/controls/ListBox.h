#pragma once
// TListBox: a list viewer over a list of texts that it owns. Its one data
// value is the focused item as an int32_t (SetData focuses it). Lists of
// records derive from it, override GetText and set the range themselves.
//
// Colours (dialog roles): list normal, list normal, list focused, list
// selected, list divider.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/views/ListViewer.h"

namespace nivra {

class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar);

    std::string GetText(int32_t item, int maxLen) const override;
    const TPalette* GetPalette() const override;
    size_t DataSize() const override { return 1; }
    void GetData(TDataRecord& rec) const override;
    void SetData(const TDataRecord& rec, size_t& pos) override;

    // Replaces the items; the first is focused.
    void NewList(std::vector<std::string> aItems);
    const std::vector<std::string>& Items() const { return items; }

protected:
    std::vector<std::string> items;
};

}  // namespace nivra
