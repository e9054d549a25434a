#include <any>
#include <string>

#include "config/Debug.h"
#include "filelist/FileArea.h"
#include "filelist/ListStore.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/AreaList.h"
#include "filelist/ListSettings.h"
#include "viewer/FileListViewer.h"

namespace nivra {

namespace {

constexpr std::string_view kHandle = "ListVie2/TFileListViewer.HandleEvent";

// Lines of the header of an area: those of the template that matched it.
int HeaderLines(const TAreaRec& area) {
    const TAreaTemplates* templates = AreaTemplates();
    if (!templates || area.Template < 1 || area.Template > templates->Count()) return 1;
    return std::max(1, templates->Get(area.Template).LineCount());
}

}  // namespace

int32_t TFileListViewer::AreaOfLine(int32_t line) const {
    if (!List) return -1;
    int index = 0;
    if (List->Areas.Search(line, index)) return index;
    return index - 1;
}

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
    if (last < 0 || last >= Range) return;
    if (last >= TopItem + size.y - 2 || first < TopItem || ViewerGlobals().AreaUp) ScrollTo(first);
    FocusItem(last);
    DrawView();
}

void TFileListViewer::AreaListCommand() {
    CurArea = AreaOfLine(Focused);
    DebugTrace(kHandle,
               "cmAreaList,focused=" + std::to_string(Focused) + " Area#=" + std::to_string(CurArea));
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
        GoToArea(CurArea);
    }
}

void TFileListViewer::PrevArea() {
    CurArea = AreaOfLine(Focused);
    DebugTrace(kHandle, "cmPrevArea,CurArea=" + std::to_string(CurArea) +
                            " Count=" + std::to_string(List ? List->Areas.Count() : 0));
    if (CurArea < 0) return;
    if (HasLine(Focused) && CurArea > 0) {
        TLineInfo info;
        List->GetLine(Focused, info);
        // Exactly a header line: a marked line is not one.
        if (info.TypeFlags == ltAreaHeader) --CurArea;
    }
    DebugTrace(kHandle, "cmPrevArea, Pos to " + std::to_string(CurArea));
    GoToArea(CurArea);
}

void TFileListViewer::NextArea() {
    CurArea = AreaOfLine(Focused);
    const int count = List ? List->Areas.Count() : 0;
    DebugTrace(kHandle, "cmNextArea,CurArea=" + std::to_string(CurArea) + " Count=" + std::to_string(count));
    if (CurArea >= count - 1) return;
    ++CurArea;
    DebugTrace(kHandle, "cmNextArea, Pos to " + std::to_string(CurArea));
    GoToArea(CurArea);
}

}  // namespace nivra
