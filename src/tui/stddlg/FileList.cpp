/*
 * Keeps a sorted vector of directory entries and presents it as a two-column list box.
 * ReadDirectory collects records and passes them to NewEntries, which sorts them, drops duplicates
 * and focuses the first. Focus and selection then go to the owner as broadcasts carrying a pointer
 * to the record. Item lookups go through Entry, which returns null for an index out of range.
 */
#include "tui/stddlg/FileList.h"

#include <algorithm>

#include "platform/Cp866Case.h"
#include "tui/core/Commands.h"
#include "tui/views/Group.h"

namespace nivra {

namespace {

int Rank(const TDirEntry& r) {
    if (r.name == "..") return 0;
    return r.IsDirectory() ? 1 : 2;
}

}  // namespace

TFileList::TFileList(const TRect& bounds, TScrollBar* aVScrollBar) : TSortedListBox(bounds, 2, aVScrollBar) {}

const TDirEntry* TFileList::Entry(int32_t item) const {
    if (item < 0 || item >= static_cast<int32_t>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(item)];
}

std::string TFileList::GetText(int32_t item, int maxLen) const {
    const TDirEntry* r = Entry(item);
    if (r == nullptr) return {};
    std::string s = r->IsDirectory() && r->name != ".." ? r->name + "/" : r->name;
    if (maxLen >= 0 && static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(maxLen));
    return s;
}

std::string TFileList::GetKey(int32_t item) const {
    const TDirEntry* r = Entry(item);
    return r != nullptr ? r->name : std::string();
}

std::vector<std::pair<int, char32_t>> TFileList::GetWide(int32_t item) const {
    const TDirEntry* r = Entry(item);
    return r != nullptr ? r->wide : std::vector<std::pair<int, char32_t>>();
}

// Must stay a strict ordering, since NewEntries both sorts by it and treats two entries as
// duplicates when neither is less. An override that ties two different entries makes one of them
// vanish from the list.
bool TFileList::Less(const TDirEntry& a, const TDirEntry& b) const {
    if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
    const int c = Cp866CompareNoCase(a.name, b.name);
    // Stand-ins alike ("AB" and "\u00C5B"): the characters they stand for
    // keep both entries.
    return c != 0 ? c < 0 : a.name != b.name ? a.name < b.name : a.wide < b.wide;
}

void TFileList::NewEntries(std::vector<TDirEntry> aEntries) {
    std::stable_sort(aEntries.begin(), aEntries.end(),
                     [this](const TDirEntry& a, const TDirEntry& b) { return Less(a, b); });
    auto same = [this](const TDirEntry& a, const TDirEntry& b) { return !Less(a, b) && !Less(b, a); };
    // std::unique compares neighbours only, so this relies on the sort above; the stable sort
    // means the entry read first is the one kept.
    aEntries.erase(std::unique(aEntries.begin(), aEntries.end(), same), aEntries.end());
    entries = std::move(aEntries);
    ResetSearch();
    SetRange(static_cast<int32_t>(entries.size()));
    // Goes through the virtual FocusItem, so the owner hears of the new first entry at once.
    if (Range > 0) FocusItem(0);
    DrawView();
}

bool TFileList::ReadDirectory(const std::string& dir, const std::string& mask) {
    std::vector<TDirEntry> found;
    const bool ok = nivra::ReadDirectory(dir, mask, found);
    // Runs even after a failed read, so whatever was collected, such as "..", replaces the old
    // listing.
    NewEntries(std::move(found));
    return ok;
}

uint8_t TFileList::ItemColor(int32_t item, uint8_t rowColor) const {
    const TDirEntry* r = Entry(item);
    if (r == nullptr || r->color == 0) return rowColor;
    // The high four bits are the background, the low four the foreground: row colour 0x1F with
    // entry colour 0x0C gives 0x1C.
    return static_cast<uint8_t>((rowColor & 0xF0) | (r->color & 0x0F));
}

void TFileList::FocusItem(int32_t item) {
    TSortedListBox::FocusItem(item);
    const TDirEntry* r = Entry(item);
    // The pointer leads into `entries` and dies with the next NewEntries, so a receiver that needs
    // the record later must copy it.
    if (r != nullptr) message(owner, evBroadcast, cmFileFocused, const_cast<TDirEntry*>(r));
}

void TFileList::SelectItem(int32_t item) {
    const TDirEntry* r = Entry(item);
    if (r != nullptr) message(owner, evBroadcast, cmFileDoubleClicked, const_cast<TDirEntry*>(r));
}

}  // namespace nivra
