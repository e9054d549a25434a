/*
 * Lists an archive's members in a modal dialog and gives back the focused one. The constructor
 * turns the members into list entries, and focusing one makes the list broadcast cmFileFocused,
 * from which the information line takes its own copy. A double-click broadcast ends the dialog
 * with cmOK, and Focused converts the current entry back into a member. Names stay raw bytes
 * throughout and are converted for the screen only when text is made.
 */
#include "extern/ArchiveDialog.h"

#include <algorithm>
#include <cstdio>

#include "config/HelpContexts.h"
#include "platform/CodePage866.h"
#include "platform/CodePages.h"
#include "platform/FileNameText.h"
#include "tui/controls/Button.h"
#include "tui/core/Commands.h"
#include "tui/core/DrawBuffer.h"
#include "tui/core/Palette.h"
#include "tui/views/ScrollBar.h"

namespace nivra {
namespace {

// Where the controls stand, in the dialog's coordinates.
const TRect kListRect(2, 2, 44, 14);
// The bar starts at column 44, where the list ends, so the two must be moved together.
const TRect kBarRect(44, 2, 45, 14);
const TRect kInfoRect(2, 15, 58, 16);
const TRect kOkRect(47, 2, 57, 4);
const TRect kCancelRect(47, 5, 57, 7);

}  // namespace

// A UTF-8 name as cells, characters cp866 lacks as stand-ins beside them;
// any other name (a DOS archive's cp866, lower-case Cyrillic too) as its bytes.
TShownText ShownNameCells(const std::string& name) {
    TShownText shown;
    if (ReadsAsUtf8(name))
        ShowInCells(TCodePage::Utf8, name, shown);
    else
        shown.cells = name;
    return shown;
}

std::string ShownName(const std::string& name) { return ShownNameCells(name).cells; }

TMemberList::TMemberList(const TRect& bounds, TScrollBar* aVScrollBar) : TFileList(bounds, aVScrollBar) {
    numCols = 1;
}

std::string TMemberList::GetText(int32_t item, int maxLen) const {
    const TDirEntry* e = Entry(item);
    if (e == nullptr) return {};
    std::string s = ShownName(e->name);
    // The cut comes after the conversion, so maxLen counts cells and no UTF-8 sequence is split.
    if (maxLen >= 0 && static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(maxLen));
    return s;
}

std::vector<std::pair<int, char32_t>> TMemberList::GetWide(int32_t item) const {
    const TDirEntry* e = Entry(item);
    // Positions refer to the uncut name, so some may lie beyond the point where GetText cut it.
    return e != nullptr ? ShownNameCells(e->name).wide : std::vector<std::pair<int, char32_t>>();
}

// Without evBroadcast in the mask the view would not receive cmFileFocused.
TMemberInfo::TMemberInfo(const TRect& bounds) : TView(bounds) { eventMask |= evBroadcast; }

const TPalette* TMemberInfo::GetPalette() const {
    static const TPalette palette{dcInfoPane};
    return &palette;
}

TShownText TMemberInfo::DescribeCells(const TArchiveMember& e, int width) {
    std::string tail;
    // Size and time both 0 mean that the archive told neither, and the name then has the whole
    // line.
    if (e.size != 0 || e.time != 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "  %10lld  %02u-%02u-%04u %02u:%02u", static_cast<long long>(e.size),
                      (e.time >> 16) & 0x1F, (e.time >> 21) & 0x0F, ((e.time >> 25) & 0x7F) + 1980,
                      (e.time >> 11) & 0x1F, (e.time >> 5) & 0x3F);
        tail = buf;
    }
    TShownText name = ShownNameCells(e.name);
    const int room = width - static_cast<int>(tail.size());
    if (room > 0 && static_cast<int>(name.cells.size()) > room) {
        // The end of a long name tells members apart best.
        const int cut = static_cast<int>(name.cells.size()) - (room - 1);
        name.cells = "~" + name.cells.substr(static_cast<std::size_t>(cut));
        std::vector<std::pair<int, char32_t>> kept;
        for (const auto& [at, cp] : name.wide)
            if (at >= cut) kept.emplace_back(at - cut + 1, cp);
        name.wide = std::move(kept);
    }
    TShownText line{name.cells + tail, std::move(name.wide)};
    // This catches a line too narrow even for the tail, where room was 0 or less and the name was
    // left whole.
    if (width >= 0 && static_cast<int>(line.cells.size()) > width) {
        line.cells.resize(static_cast<std::size_t>(width));
        std::erase_if(line.wide, [width](const auto& w) { return w.first >= width; });
    }
    return line;
}

void TMemberInfo::Draw() {
    const uint8_t color = MapColor(1);
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, size.x);
    if (has_) {
        const TShownText line = DescribeCells(entry_, size.x - 2);
        b.MoveStr(1, line.cells, color);
        for (const auto& [at, cp] : line.wide) b.PutWide(1 + at, cp);
    }
    WriteLine(0, 0, size.x, size.y, b);
}

void TMemberInfo::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused) {
        const auto* e = static_cast<const TDirEntry*>(event.message.infoPtr);
        has_ = e != nullptr;
        // The record is copied, so later redraws don't depend on the list's storage. A null record
        // blanks the line instead.
        if (e != nullptr) entry_ = EntryMember(*e);
        DrawView();
    }
}

TArchiveDialog::TArchiveDialog(const std::string& aTitle, const std::vector<TArchiveMember>& members,
                               const std::string& focus)
    : TDialog(TRect(0, 0, kWidth, kHeight), ShownName(aTitle)) {
    options |= ofCentered;
    helpCtx = hcArchiveDialog;
    // The bar comes first because the list needs its pointer. The information line must be in the
    // dialog before the list is filled and focused, or it would miss the broadcast about the first
    // member.
    auto* bar = Insert(std::make_unique<TScrollBar>(kBarRect));
    Insert(std::make_unique<TMemberInfo>(kInfoRect));
    list_ = Insert(std::make_unique<TMemberList>(kListRect, bar));
    Insert(std::make_unique<TButton>(kOkRect, "~O~k", cmOK, bfDefault));
    Insert(std::make_unique<TButton>(kCancelRect, "Cancel", cmCancel, bfNormal));
    std::vector<TDirEntry> entries;
    entries.reserve(members.size());
    for (const TArchiveMember& m : members) entries.push_back(MemberEntry(m));
    list_->NewEntries(std::move(entries));
    // NewEntries sorts, so the position to focus has to be looked up in the list's own entries,
    // not in members. The raw names are compared, and without a match the focus stays where it
    // was.
    const auto& shown = list_->Entries();
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].name == focus) list_->FocusItem(static_cast<int32_t>(i));
    list_->Select();
}

void TArchiveDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
        ClearEvent(event);
        EndModal(cmOK);
    }
}

TArchiveMember TArchiveDialog::Focused() const {
    const TDirEntry* e = list_->Entry(list_->Focused);
    // The member is returned by value, so it outlives the dialog.
    return e != nullptr ? EntryMember(*e) : TArchiveMember{};
}

// The one attribute both sides read.
static_assert(TArchiveMember::kDirectoryAttr == faDirectory);

TDirEntry MemberEntry(const TArchiveMember& m) {
    // The wide characters are left empty because ShownNameCells works them out from the name's
    // bytes whenever they are needed.
    return {.attr = m.attr, .time = m.time, .size = m.size, .name = m.name, .color = m.color};
}

TArchiveMember EntryMember(const TDirEntry& e) {
    return {.attr = e.attr, .time = e.time, .size = e.size, .name = e.name, .color = e.color};
}

}  // namespace nivra
