/*
 * Turns typed characters into a search prefix and focuses the first item whose key starts with it.
 * While the view is selected, HandleEvent offers a key to HandleSearchKey first and clears it if
 * taken. Anything else goes to TListBox, and if the focus moves there the prefix is dropped. Draw
 * places the cursor anew from the prefix length.
 */
#include "tui/controls/SortedListBox.h"

#include "tui/core/Keys.h"
#include "tui/core/Cp866Case.h"

namespace nivra {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (prefix.size() > s.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Cp866Upper(static_cast<uint8_t>(s[i])) != Cp866Upper(static_cast<uint8_t>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

TSortedListBox::TSortedListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar)
    : TListBox(bounds, aNumCols, aVScrollBar) {}

std::string TSortedListBox::GetKey(int32_t item) const { return GetText(item, 255); }

int32_t TSortedListBox::FindPrefix(std::string_view prefix) const {
    for (int32_t i = 0; i < Range; ++i) {
        if (StartsWithNoCase(GetKey(i), prefix)) return i;
    }
    return -1;
}

// Stores the candidate only after a match, so a miss leaves both prefix and focus as they were.
bool TSortedListBox::Extend(std::string candidate) {
    const int32_t item = FindPrefix(candidate);
    if (item < 0) return false;
    prefix_ = std::move(candidate);
    if (item != Focused) FocusItemNum(item);
    return true;
}

bool TSortedListBox::HandleSearchKey(TEvent& event) {
    const KeyDownEvent& k = event.keyDown;
    if (k.keyCode == kbBack) {
        // With nothing to shorten, the key is left to TListBox.
        if (prefix_.empty()) return false;
        prefix_.pop_back();
        // The focused item stays when it still matches the shorter prefix.
        if (!prefix_.empty() && !StartsWithNoCase(GetKey(Focused), prefix_)) Extend(prefix_);
        return true;
    }
    // An empty list leaves letters to the dialog's hot keys.
    if (Range == 0 || k.charCode < ' ' || k.charCode == 0x7F || (k.shift & kbAltShift)) return false;
    // A blank can extend a prefix but not start one.
    if (k.charCode == ' ' && prefix_.empty()) return false;
    if (k.charCode == '.' && Range > 0) {
        const std::string key = GetKey(Focused);
        const std::size_t dot = key.find('.');
        // With the key "README.TXT" focused and "re" typed, a dot makes the prefix "README.". The
        // size test keeps a prefix that already reaches past the dot from being cut back to it.
        if (dot != std::string::npos && prefix_.size() <= dot && StartsWithNoCase(key, prefix_)) {
            prefix_ = key.substr(0, dot + 1);
            return true;
        }
    }
    // The key counts as taken even when Extend finds nothing, so an unmatched letter does not go
    // on to TListBox.
    Extend(prefix_ + static_cast<char>(k.charCode));
    return true;
}

void TSortedListBox::ResetSearch() {
    prefix_.clear();
    HideCursor();
}

void TSortedListBox::Draw() {
    TListBox::Draw();
    if (prefix_.empty() || size.y <= 0) return;
    // Placed from the focused item each time: the list leaves the cursor
    // alone while it is inactive, so adding to it would drift right.
    const int64_t onPage = int64_t(Focused) - TopItem;
    if (onPage < 0 || onPage >= int64_t(size.y) * numCols) return;
    // Items fill a column downwards before the next one starts: with size.y 5, onPage 7 is column
    // 1, row 2.
    const int col = static_cast<int>(onPage / size.y);
    const int row = static_cast<int>(onPage % size.y);
    SetCursor(col * ColWidth() + 1 + static_cast<int>(prefix_.size()), row);
}

void TSortedListBox::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && GetState(sfSelected) && HandleSearchKey(event)) {
        if (prefix_.empty()) {
            HideCursor();
        } else {
            ShowCursor();
        }
        DrawView();
        ClearEvent(event);
        return;
    }
    const int32_t before = Focused;
    TListBox::HandleEvent(event);
    if (Focused != before) ResetSearch();
}

}  // namespace nivra
