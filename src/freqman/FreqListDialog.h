#pragma once
// The "Freq list" dialog: every pending freq of the manager, one row each,
// with Close, Edit, Add and Delete.

#include <cstdint>
#include <memory>
#include <string>

#include "tui/controls/ListBox.h"

namespace nivra {

class TNodeInfoText;

class TDialog;
class TFreqManager;

// One row per freq of the manager's collection, "%-15s %15s %s": file name,
// To address, first description line. The rows are read from the
// collection as they are drawn, so a list of any length costs only the
// rows shown.
//
// Commands while focused: cmFreqRemove (the focused freq's viewer forgets
// the tag, the freq is destroyed), cmFreqEdit (the "Edit freq" dialog for
// the focused freq), cmFreqAdd (a freq by hand).
class TFreqListViewer : public TListBox {
public:
    TFreqListViewer(const TRect& bounds, TScrollBar* aVScrollBar, TFreqManager& manager);

    std::string GetText(int32_t item, int maxLen) const override;
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;
    void HandleEvent(TEvent& event) override;

    // The range follows the collection; the focus stays on the list.
    void Refresh();
    void RemoveFocused();
    void EditFocused();
    void AddManual();
    // `board` shows the focused freq's board as the nodelist knows it.
    void ShowBoardIn(TNodeInfoText* board);

private:
    void ShowBoard();
    TFreqManager& manager_;
    TNodeInfoText* board_ = nullptr;
};

// The dialog over the manager's freqs: 70 wide, 19 high up to 12 freqs,
// count + 7 for more, never higher than `maxHeight` (the desktop's).
std::unique_ptr<TDialog> MakeFreqListDialog(TFreqManager& manager, int maxHeight,
                                            TFreqListViewer** viewer = nullptr);
int FreqListHeight(int count, int maxHeight);

// A row of the list for one freq.
std::string FreqRow(const std::string& fileName, const std::string& to, const std::string& desc);

}  // namespace nivra
