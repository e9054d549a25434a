#pragma once
// TCluster: the base of radio buttons and check boxes, a column-wise grid
// of up to 32 items: items fill the rows top to bottom, then the next
// column, each column as wide as its widest text plus the box. `sel` is the
// item with the cursor; `value` is what the items mean together (an index
// for radio buttons, a bit set for check boxes) and is the cluster's one
// data value, a uint32_t (SetData also takes the other integer types).
//
// Keys while focused: Up/Down to the previous/next enabled item (they
// wrap), Left/Right by a column (in a single column as Up/Down), space
// presses the item under the cursor. An item's `~x~` letter presses it from
// anywhere in the dialog with Alt+x, and as a plain x while the cluster is
// focused or when the focused control left the key alone. A click released
// on the item it pressed presses it.
//
// Colours: 1 normal, 2 focused item, 3 shortcut, 4 focused shortcut,
// 5 disabled item.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/views/View.h"

namespace nivra {

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> aStrings);

    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void SetState(uint16_t aState, bool enable) override;
    size_t DataSize() const override { return 1; }
    void GetData(TDataRecord& rec) const override;
    void SetData(const TDataRecord& rec, size_t& pos) override;

    virtual bool Mark(int item) const = 0;
    virtual void Press(int item) = 0;
    // The cursor came to `item` by an arrow key; radio buttons follow it.
    virtual void MovedTo(int item);

    // Enables or disables the items whose bits are set in `mask`; a cluster
    // with no enabled item cannot be selected.
    void SetButtonState(uint32_t mask, bool enable);
    bool ButtonState(int item) const;

    int Count() const { return static_cast<int>(strings.size()); }
    // Cell of an item's box, local; the item under a local point, or -1.
    TPoint ItemOrigin(int item) const;
    int FindSel(TPoint local) const;

    uint32_t value = 0;
    int sel = 0;
    uint32_t enableMask = 0xFFFFFFFFu;
    std::vector<std::string> strings;

protected:
    // Paints every item as `icon` (5 cells, e.g. " [ ] ") with `marker` in
    // its middle cell when the item is marked, then the item's text.
    void DrawBox(std::string_view icon, uint8_t marker);

private:
    int ColumnWidth(int column) const;
    void MoveSel(int item);
    void HandleKey(TEvent& event);
    void HandleMouseDown(TEvent& event);
    int HotKeyItem(const TEvent& event) const;
    int NextEnabled(int step) const;
    // The item an arrow key moves to; -1 for other keys.
    int ArrowTarget(uint16_t keyCode) const;
    void UpdateCursor();
};

}  // namespace nivra
