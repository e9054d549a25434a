/*
 * Lets the user pick one file area from a list in a modal dialog. The dialog's data record carries
 * an item number in to set the focus and the focused number out again, while the area names are
 * read from the caller's collection and converted from the list's code page whenever a row is
 * asked for. Selecting a row ends the dialog just as the Ok button does.
 */
#include "viewer/AreaList.h"

#include <algorithm>
#include <cstdio>

#include "config/Debug.h"
#include "config/HelpContexts.h"
#include "filelist/AreaCollection.h"
#include "tui/controls/Button.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"
#include "viewer/ListText.h"

namespace nivra {

namespace {

constexpr const char* kWhere = "FileArea/TAreaListViewer";

std::string Where(const char* method) { return std::string(kWhere) + "." + method; }

std::string PointerText(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

int DesktopHeight() {
    // Without a program (tools, tests) assume the classic 25-row screen.
    return TProgram::deskTop ? TProgram::deskTop->size.y : 23;
}

}  // namespace

TAreaListViewer::TAreaListViewer(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar,
                                 const TAreaCollection* areas, TCodePage page)
    : TListViewer(bounds, aNumCols, nullptr, aVScrollBar), areas_(areas), page_(page) {
    DebugTrace(Where("Init"), "AreaList=" + PointerText(areas));
    DebugTrace(Where("Init"), "        ^.Count=" + std::to_string(areas ? areas->Count() : 0));
    SetRange(areas ? areas->Count() : 0);
}

std::string TAreaListViewer::GetText(int32_t item, int maxLen) const {
    DebugTrace(Where("GetText"), "Item=" + std::to_string(item) + " MaxLen=" + std::to_string(maxLen));
    std::string text;
    if (areas_ && item >= 0 && item < areas_->Count()) text = ListTextToCp866(page_, areas_->At(item).Name);
    // A negative maxLen means no cut.
    if (maxLen >= 0 && text.size() > static_cast<size_t>(maxLen)) text.resize(static_cast<size_t>(maxLen));
    DebugTrace(Where("GetText"), "Got \"" + text + "\"");
    return text;
}

std::vector<std::pair<int, char32_t>> TAreaListViewer::GetWide(int32_t item) const {
    if (!areas_ || item < 0 || item >= areas_->Count()) return {};
    TShownText shown;
    ShowInCells(page_, areas_->At(item).Name, shown);
    // The move is needed to avoid a copy: returning a member of a local is not an implicit move.
    return std::move(shown.wide);
}

void TAreaListViewer::SelectItem(int32_t item) {
    TListViewer::SelectItem(item);
    // The range check keeps a selection in an empty list from closing the dialog with cmOK.
    if (item >= 0 && item < Range) EndModal(cmOK);
}

// Counts slots in the data record, not bytes: GetData appends one and SetData consumes one.
size_t TAreaListViewer::DataSize() const { return 1; }

void TAreaListViewer::GetData(TDataRecord& rec) const {
    DebugTrace(Where("GetData"), "Got " + std::to_string(Focused));
    rec.emplace_back(Focused);
}

void TAreaListViewer::SetData(const TDataRecord& rec, size_t& pos) {
    if (pos >= rec.size()) return;
    // The slot is consumed even when its type is wrong, so later readers of the record stay in
    // step. The pointer form of any_cast gives null on a mismatch instead of throwing.
    const auto* item = std::any_cast<int32_t>(&rec[pos++]);
    if (!item) return;
    DebugTrace(Where("SetData"), "Request to focus " + std::to_string(*item));
    FocusItemNum(*item);
    DrawView();
}

// On a 23-row desktop, 5 areas give 14, 10 give 16 and 20 give 21. The list itself gets four rows
// fewer than the dialog.
int AreaListDialogHeight(int areaCount, int desktopHeight) {
    // A desktop too small for the rule still leaves the list one row.
    if (areaCount + 7 > desktopHeight) return std::max(desktopHeight - 2, 5);
    if (areaCount + 7 > 14) return areaCount + 6;
    return 14;
}

std::unique_ptr<TDialog> CreateAreaListDialog(const TAreaCollection& areas, TCodePage page) {
    const int h = AreaListDialogHeight(areas.Count(), DesktopHeight());
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 70, h), "Fileareas");
    dialog->options |= ofCentered;
    dialog->helpCtx = hcAreaList;
    // Inserted before the list, whose constructor takes the bar's pointer; the dialog owns both.
    auto* bar = dialog->Insert(std::make_unique<TScrollBar>(TRect(50, 2, 51, h - 2)));
    auto* list =
        dialog->Insert(std::make_unique<TAreaListViewer>(TRect(4, 2, 50, h - 2), 1, bar, &areas, page));
    dialog->Insert(std::make_unique<TButton>(TRect(55, 5, 65, 7), "Ok", cmOK, bfDefault));
    dialog->Insert(std::make_unique<TButton>(TRect(55, 8, 65, 10), "Cancel", cmCancel, bfNormal));
    // Called after the buttons are in, so that the list rather than a button is current when the
    // dialog opens.
    list->Select();
    return dialog;
}

}  // namespace nivra
