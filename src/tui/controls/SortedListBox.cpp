/*
 * Type-ahead search on top of a list box. While the list is selected, HandleEvent offers each key
 * press to HandleSearchKey first; a key used there changes the prefix, redraws the list and is
 * cleared, and anything else goes to TListBox. The typed text lives in two members that must
 * change together: prefix_ holds its cp866 cells, prefixWide_ the characters that some of those
 * cells stand for, by index. Extend commits a longer prefix only once some item matches it.
 */
#include "tui/controls/SortedListBox.h"

#include "platform/CodePage866.h"
#include "platform/CodePages.h"
#include "platform/Cp866Case.h"
#include "tui/core/Keys.h"

namespace nivra {

namespace {

using WideChars = std::vector<std::pair<int, char32_t>>;

// Returns 0 when the cell has no entry, which callers read as "the cell means its own cp866
// character".
char32_t WideAt(const WideChars& wide, int at) {
    for (const auto& [i, cp] : wide)
        if (i == at) return cp;
    return 0;
}

// Text of cp866 cells, where the cells in `wide` stand for other characters.
bool StartsWithNoCase(std::string_view s, const WideChars& sWide, std::string_view prefix,
                      const WideChars& prefixWide) {
    if (prefix.size() > s.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<uint8_t>(s[i]), b = static_cast<uint8_t>(prefix[i]);
        const char32_t wa = sWide.empty() ? 0 : WideAt(sWide, int(i));
        const char32_t wb = prefixWide.empty() ? 0 : WideAt(prefixWide, int(i));
        if (wa == 0 && wb == 0) {
            if (Cp866Upper(a) != Cp866Upper(b)) return false;
        } else if (UnicodeUpper(wa != 0 ? wa : Cp866ToUnicode(a)) !=
                   UnicodeUpper(wb != 0 ? wb : Cp866ToUnicode(b))) {
            return false;
        }
    }
    return true;
}

}  // namespace

TSortedListBox::TSortedListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar)
    : TListBox(bounds, aNumCols, aVScrollBar) {}

std::string TSortedListBox::GetKey(int32_t item) const { return GetText(item, 255); }

int32_t TSortedListBox::FindPrefix(std::string_view prefix, const WideChars& wide) const {
    for (int32_t i = 0; i < Range; ++i) {
        if (StartsWithNoCase(GetKey(i), GetKeyWide(i), prefix, wide)) return i;
    }
    return -1;
}

bool TSortedListBox::KeyStartsWithPrefix(int32_t item) const {
    return StartsWithNoCase(GetKey(item), GetKeyWide(item), prefix_, prefixWide_);
}

// Both arguments are copies, so the current prefix survives a failed search and may itself be
// passed in.
bool TSortedListBox::Extend(std::string candidate, WideChars wide) {
    const int32_t item = FindPrefix(candidate, wide);
    if (item < 0) return false;
    prefix_ = std::move(candidate);
    prefixWide_ = std::move(wide);
    if (item != Focused) FocusItemNum(item);
    return true;
}

bool TSortedListBox::HandleSearchKey(TEvent& event) {
    const KeyDownEvent& k = event.keyDown;
    if (k.keyCode == kbBack) {
        if (prefix_.empty()) return false;
        prefix_.pop_back();
        // Drops entries for the removed cell: with "abc" cut to "ab", an entry at index 2 goes.
        std::erase_if(prefixWide_, [&](const auto& w) { return w.first >= int(prefix_.size()); });
        // The focused item stays when it still matches the shorter prefix.
        if (!prefix_.empty() && !KeyStartsWithPrefix(Focused)) Extend(prefix_, prefixWide_);
        return true;
    }
    if (k.keyCode == kbNoKey && k.wide != 0) {
        if (Range == 0) return false;
        WideChars wide = prefixWide_;
        wide.emplace_back(int(prefix_.size()), k.wide);
        Extend(prefix_ + NearestAscii(k.wide), std::move(wide));
        return true;
    }
    // An empty list leaves letters to the dialog's hot keys.
    if (Range == 0 || k.charCode < ' ' || k.charCode == 0x7F || (k.shift & kbAltShift)) return false;
    if (k.charCode == ' ' && prefix_.empty()) return false;
    // With "re" typed on "REPORT.TXT" the dot is at 6, so the prefix becomes "REPORT." and the
    // next letter searches the extension. Once the dot is in the prefix, "." is an ordinary
    // character.
    if (k.charCode == '.' && Range > 0) {
        const std::string key = GetKey(Focused);
        const std::size_t dot = key.find('.');
        if (dot != std::string::npos && prefix_.size() <= dot && KeyStartsWithPrefix(Focused)) {
            prefix_ = key.substr(0, dot + 1);
            prefixWide_ = GetKeyWide(Focused);
            std::erase_if(prefixWide_, [&](const auto& w) { return w.first > int(dot); });
            return true;
        }
    }
    Extend(prefix_ + static_cast<char>(k.charCode), prefixWide_);
    return true;
}

void TSortedListBox::ResetSearch() {
    prefix_.clear();
    prefixWide_.clear();
    HideCursor();
}

void TSortedListBox::Draw() {
    TListBox::Draw();
    if (prefix_.empty() || size.y <= 0) return;
    // Placed from the focused item each time: the list leaves the cursor
    // alone while it is inactive, so adding to it would drift right.
    const int64_t onPage = int64_t(Focused) - TopItem;
    if (onPage < 0 || onPage >= int64_t(size.y) * numCols) return;
    // Items run down each column: with 10 rows, TopItem 20 and Focused 33, onPage is 13, giving
    // column 1, row 3.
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
    // Reached only for events the search left alone, so focus moves made by Extend keep their
    // prefix.
    if (Focused != before) ResetSearch();
}

}  // namespace nivra
