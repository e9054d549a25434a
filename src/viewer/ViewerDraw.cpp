/*
 * Paints the viewer row by row: Draw walks the visible rows and DrawRow turns each into coloured
 * cells in one shared buffer. A row's line is fetched, its tabs expanded and its text converted to
 * cells before FormatRow lays it out; letters cp866 lacks travel separately and are placed last.
 */
#include <algorithm>

#include "filelist/ListStore.h"
#include "platform/Profile.h"
#include "tui/core/Markers.h"
#include "tui/views/ScrollBar.h"
#include "viewer/FileListViewer.h"
#include "viewer/ListText.h"
#include "viewer/RowFormat.h"

namespace nivra {

namespace {

// Inactive windows draw every role in this one colour.
constexpr uint8_t kInactiveColor = vcRequested;
// Colours are numbered from 1, so the attribute table has one extra slot and index 0 stays unused.
constexpr uint8_t kColorCount = 12;

}  // namespace

void TFileListViewer::Draw() {
    if (DrawLock > 0) return;
    const int hOffset = hScrollBar ? hScrollBar->value : 0;
    const bool active = GetState(sfActive);
    TDrawBuffer buf(std::max(size.x, 1));
    for (int r = 0; r < size.y; ++r) {
        DrawRow(buf, TopItem + r, active, hOffset);
        WriteLine(0, r, size.x, 1, buf);
    }
}

void TFileListViewer::DrawRow(TDrawBuffer& buf, int32_t row, bool active, int hOffset) {
    const int32_t line = RowLine(row);
    TRowRequest req;
    // Declared outside the branch because req.line points at it until FormatRow has run; for a row
    // without a line that pointer is left unset.
    TRowLine rowLine;
    std::string expanded;
    std::vector<std::pair<int, char32_t>> wide;
    if (HasLine(line)) {
        TLineInfo info;
        List->GetLine(line, info);
        rowLine = RowLineOf(info.TypeFlags, info.SizeCol, info.DateCol, info.DescCol, IsOs2Build());
        rowLine.isNew = NewMarks.IsNew(line);
        rowLine.isReceived = ReceivedMarks.Has(line);
        expanded = ExpandTabs(info.Text);
        ListTextToCells(Settings.ShownPage, expanded, rowLine, wide);
        req.line = &rowLine;
        req.expanded = expanded;
    }
    req.hOffset = hOffset;
    req.width = size.x;
    req.focused = req.line && row == Focused;
    req.active = active;
    req.markers = ShowMarkers;
    // SpecialChars holds marker pairs: 0 for the focused row of an active, selected viewer, 2 for
    // a focused row otherwise, 4 for the remaining rows.
    int markIndex = 4;
    if (req.focused) markIndex = (GetState(sfActive) && GetState(sfSelected)) ? 0 : 2;
    req.markLeft = SpecialChars[markIndex];
    req.markRight = SpecialChars[markIndex + 1];

    uint8_t attrs[kColorCount + 1];
    for (uint8_t c = 1; c <= kColorCount; ++c) attrs[c] = MapColor(active ? c : kInactiveColor);
    const std::vector<TRowCell> cells = FormatRow(req);
    for (int x = 0; x < static_cast<int>(cells.size()); ++x) {
        const TRowCell& cell = cells[static_cast<std::size_t>(x)];
        buf.MoveChar(x, cell.ch ? cell.ch : uint8_t{0x20},
                     attrs[std::clamp<uint8_t>(cell.color, 1, kColorCount)], 1);
    }
    const int lead = req.markers ? 1 : 0;
    // Placed after the loop above, which would overwrite them. Text column 10 with offset 4 and
    // markers on lands in cell 7; the bounds keep letters scrolled out of view away from the
    // marker cells.
    for (const auto& [at, cp] : wide) {
        const int x = at - hOffset + lead;
        if (x >= lead && x < size.x - lead) buf.PutWide(x, cp);
    }
}

}  // namespace nivra
