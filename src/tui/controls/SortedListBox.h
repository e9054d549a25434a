#pragma once
// TSortedListBox: a list box whose items stand in sorted order, searched as
// the operator types: each character extends a prefix and the first item
// whose key begins with it (ignoring case) is focused; a character that
// matches nothing is ignored. Backspace shortens the prefix (the focus
// stays while the focused item still matches); "." jumps to the extension
// part of the focused item's key (the prefix becomes its name and dot).
// Any other move of the focus starts a new prefix. The search takes the
// first match in list order, so any order of the items works; a derived
// list of records overrides GetKey (the text searched, by default GetText)
// and may override FindPrefix with a faster search over its own order.

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/controls/ListBox.h"
#include "tui/core/Cp866Case.h"

namespace nivra {

class TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar);

    void HandleEvent(TEvent& event) override;
    // The cursor stands after the typed prefix in the focused item.
    void Draw() override;

    virtual std::string GetKey(int32_t item) const;
    // The first item whose key starts with `prefix`, ignoring case; -1 none.
    virtual int32_t FindPrefix(std::string_view prefix) const;

    const std::string& SearchPrefix() const { return prefix_; }
    void ResetSearch();

private:
    bool HandleSearchKey(TEvent& event);
    bool Extend(std::string candidate);

    std::string prefix_;
};

}  // namespace nivra
