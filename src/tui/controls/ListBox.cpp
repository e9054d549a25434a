/*
 * Presents a vector of strings it owns as a list view, with the focused index as its data value.
 * NewList replaces the strings and the range together; code that changes `items` directly must
 * also call SetRange, or the view will not match the strings.
 */
#include "tui/controls/ListBox.h"

#include <any>

namespace nivra {

namespace {

// any_cast needs the exact stored type and does not convert, so each integer type is tried: an
// int16_t 3 fails the first two tests and matches the third. A value of another kind gives 0.
int32_t AnyToInt(const std::any& a) {
    if (const auto* v = std::any_cast<int32_t>(&a)) return *v;
    if (const auto* v = std::any_cast<uint32_t>(&a)) return static_cast<int32_t>(*v);
    if (const auto* v = std::any_cast<int16_t>(&a)) return *v;
    if (const auto* v = std::any_cast<uint16_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&a)) return static_cast<int32_t>(*v);
    if (const auto* v = std::any_cast<std::size_t>(&a)) return static_cast<int32_t>(*v);
    return 0;
}

}  // namespace

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aVScrollBar) {}

std::string TListBox::GetText(int32_t item, int maxLen) const {
    // An index outside the strings yields an empty text instead of reading past the vector.
    if (item < 0 || item >= static_cast<int32_t>(items.size())) return {};
    const std::string& s = items[static_cast<std::size_t>(item)];
    return maxLen >= 0 && static_cast<int>(s.size()) > maxLen ? s.substr(0, static_cast<std::size_t>(maxLen))
                                                              : s;
}

const TPalette* TListBox::GetPalette() const {
    static const TPalette palette{dcListNormal, dcListNormal, dcListFocused, dcListSelected, dcListDivider};
    return &palette;
}

void TListBox::GetData(TDataRecord& rec) const { rec.emplace_back(Focused); }

void TListBox::SetData(const TDataRecord& rec, size_t& pos) {
    if (pos < rec.size()) FocusItemNum(AnyToInt(rec[pos]));
    // Steps on even when the record has ended, so later controls keep their own slots.
    ++pos;
    DrawView();
}

void TListBox::NewList(std::vector<std::string> aItems) {
    items = std::move(aItems);
    SetRange(static_cast<int32_t>(items.size()));
    // The range has to be set first; an empty list has no item 0 to focus.
    if (Range > 0) FocusItem(0);
    DrawView();
}

}  // namespace nivra
