/*
 * Moves the viewer between the areas of its list: to one picked in a dialog, the previous one or
 * the next one. Each command first derives CurArea from the focused line through AreaOfLine, then
 * hands its target to GoToArea, which scrolls and focuses the end of that area's header. Areas are
 * kept in list lines but scrolling and focus work in rows, and the two differ under a filter, so
 * GoToArea converts between them.
 */
#include <any>
#include <string>

#include "config/Debug.h"
#include "filelist/FileArea.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/AreaList.h"
#include "viewer/FileListViewer.h"

namespace nivra {

namespace {

constexpr std::string_view kHandle = "ListVie2/TFileListViewer.HandleEvent";

// Lines of the header of an area: those of the template that matched it.
int HeaderLines(const TAreaRec& area) { return HeaderLineCount(area.Template); }

}  // namespace

int32_t TFileListViewer::AreaOfLine(int32_t line) const {
    if (!List) return -1;
    int index = 0;
    if (List->Areas.Search(line, index)) return index;
    return index - 1;
}

// Takes a row, not a list line. DrawLock keeps Draw quiet while top and focus change, so the
// caller redraws afterwards. The focus is pulled into view: with 20 rows and a new top of 100, a
// focus on 150 moves to 119.
void TFileListViewer::ScrollTo(int32_t line) {
    ++DrawLock;
    TopItem = line;
    if (Focused < line)
        FocusItem(line);
    else if (Focused >= TopItem + size.y)
        FocusItem(TopItem + size.y - 1);
    --DrawLock;
}

void TFileListViewer::GoToArea(int32_t area) {
    if (!List || area < 0 || area >= List->Areas.Count()) return;
    const TAreaRec& rec = List->Areas.At(area);
    const int32_t first = rec.FirstLine;
    const int32_t last = first + HeaderLines(rec) - 1;  // the header's last line
    if (last < 0 || last >= ListLines()) return;
    // In the filter view an area without rows is passed by; one with rows
    // shows its header (as much of it as comes before its first entry).
    if (!AreaShown(area)) return;
    const int32_t firstRow = LineRow(first);
    int32_t lastRow = LineRow(last);
    if (RowLine(lastRow) != last && lastRow > firstRow) --lastRow;
    // With 20 rows and top 100, a header ending at row 118 or lower scrolls, as does one starting
    // above the top.
    if (lastRow >= TopItem + size.y - 2 || firstRow < TopItem || ViewerGlobals().AreaUp) ScrollTo(firstRow);
    FocusItem(lastRow);
    DrawView();
}

// Without a filter even an index out of range passes, so callers check the range themselves.
bool TFileListViewer::AreaShown(int32_t area) const {
    if (!Filtered()) return true;
    return List && area >= 0 && area < List->Areas.Count() &&
           FilterRows.Shows(List->Areas.At(area).FirstLine);
}

void TFileListViewer::AreaListCommand() {
    CurArea = AreaOfLine(FocusedLine());
    DebugTrace(kHandle,
               "cmAreaList,focused=" + std::to_string(FocusedLine()) + " Area#=" + std::to_string(CurArea));
    if (!List || !TProgram::deskTop) return;
    std::unique_ptr<TDialog> dialog = CreateAreaListDialog(List->Areas, Settings.ShownPage);
    DebugTrace(kHandle, "cmAreaList,Created AreaList dialog ");
    dialog->SetDataRecord(TDataRecord{std::any(int32_t{CurArea < 0 ? 0 : CurArea})});
    DebugTrace(kHandle, "cmAreaList,Set Area Data");
    const uint16_t result = TProgram::deskTop->ExecView(dialog.get());
    DebugTrace(kHandle, "cmAreaList,Dialog executed, Result=" + std::to_string(result));
    if (result != cmCancel) {
        const TDataRecord rec = dialog->DataRecord();
        if (!rec.empty() && rec.front().type() == typeid(int32_t))
            CurArea = std::any_cast<int32_t>(rec.front());
        DebugTrace(kHandle, "cmAreaList, pos to new area " + std::to_string(CurArea));
        // An area chosen by name that the filter hides: the whole list
        // shows it.
        // (Clearing tells the indicator, which sets CurArea.)
        const int32_t chosen = CurArea;
        if (List && chosen >= 0 && chosen < List->Areas.Count() && !AreaShown(chosen)) ClearFilter();
        GoToArea(chosen);
    }
}

// From inside an area this goes to that area's own header; from a header line, where GoToArea
// leaves the focus, it goes one area back, so repeated calls keep moving.
void TFileListViewer::PrevArea() {
    CurArea = AreaOfLine(FocusedLine());
    DebugTrace(kHandle, "cmPrevArea,CurArea=" + std::to_string(CurArea) +
                            " Count=" + std::to_string(List ? List->Areas.Count() : 0));
    if (CurArea < 0) return;
    if (HasLine(FocusedLine()) && CurArea > 0) {
        TLineInfo info;
        List->GetLine(FocusedLine(), info);
        // Exactly a header line: a marked line is not one.
        if (info.TypeFlags == ltAreaHeader) --CurArea;
    }
    while (CurArea > 0 && !AreaShown(CurArea)) --CurArea;
    DebugTrace(kHandle, "cmPrevArea, Pos to " + std::to_string(CurArea));
    GoToArea(CurArea);
}

void TFileListViewer::NextArea() {
    CurArea = AreaOfLine(FocusedLine());
    const int count = List ? List->Areas.Count() : 0;
    DebugTrace(kHandle, "cmNextArea,CurArea=" + std::to_string(CurArea) + " Count=" + std::to_string(count));
    // Above the first area CurArea is -1, so the search starts at area 0.
    int32_t next = CurArea + 1;
    while (next < count && !AreaShown(next)) ++next;
    if (next >= count) return;
    CurArea = next;
    DebugTrace(kHandle, "cmNextArea, Pos to " + std::to_string(CurArea));
    GoToArea(CurArea);
}

}  // namespace nivra
