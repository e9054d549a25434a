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
// Characters cp866 lacks, typed as the key decoder delivers them, extend
// the prefix too and match the same characters of a key (GetKeyWide, by
// default GetWide), case aside.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Cp866Case.h"
#include "tui/controls/ListBox.h"

namespace nivra {

class TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar);

    void HandleEvent(TEvent& event) override;
    // The cursor stands after the typed prefix in the focused item.
    void Draw() override;

    virtual std::string GetKey(int32_t item) const;
    virtual std::vector<std::pair<int, char32_t>> GetKeyWide(int32_t item) const { return GetWide(item); }
    // The first item whose key starts with `prefix` (with its characters
    // cp866 lacks in `wide`), ignoring case; -1 none.
    virtual int32_t FindPrefix(std::string_view prefix,
                               const std::vector<std::pair<int, char32_t>>& wide = {}) const;

    const std::string& SearchPrefix() const { return prefix_; }
    void ResetSearch();

private:
    bool HandleSearchKey(TEvent& event);
    bool Extend(std::string candidate, std::vector<std::pair<int, char32_t>> wide);
    bool KeyStartsWithPrefix(int32_t item) const;

    std::string prefix_;
    std::vector<std::pair<int, char32_t>> prefixWide_;
};

}  // namespace nivra
