/*
 * Paints an area's name over a stretch of frame line and turns a mouse press into a request for
 * the area list. SetData prepares the text and the list of wide characters, and Draw lays them
 * over the line. Both must change together, since the wide characters are placed by their index in
 * the text.
 */
#include "viewer/AreaIndicator.h"

#include "config/Commands.h"
#include "config/Debug.h"
#include "filelist/AreaCollection.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

constexpr uint8_t kFrameDouble = 205;  // the active frame's line
constexpr uint8_t kFrameSingle = 196;  // while the window is dragged

}  // namespace

TAreaIndicator::TAreaIndicator(const TRect& bounds) : TView(bounds) {
    // Both y edges move by the same amount, so the view keeps its height and follows the owner's
    // bottom, while its right edge stretches.
    growMode = gfGrowLoY | gfGrowHiY | gfGrowHiX;
    DebugTrace("ListVie2/TAreaIndicator.Init", "");
}

TAreaIndicator::~TAreaIndicator() { DebugTrace("ListVie2/TAreaIndicator.Done", "Text^=" + Text); }

void TAreaIndicator::SetData(const TAreaRec* area, TCodePage page) {
    TShownText shown;
    if (area) ShowInCells(page, area->Name, shown);
    std::string text = area ? "[" + shown.cells + "]" : std::string();
    // The bracket moves every letter one cell on, so a wide character at index 0 of the name
    // belongs at 1.
    for (auto& w : shown.wide) ++w.first;  // after the "["
    if (area)
        DebugTrace("ListVie2/TAreaIndicator.SetData",
                   "AreaLen" + std::to_string(area->Name.size()) + " AreaText=" + area->Name);
    // Repeated calls with the same area cost no redraw.
    if (text == Text && shown.wide == wide_) return;
    Text = std::move(text);
    wide_ = std::move(shown.wide);
    DrawView();
}

void TAreaIndicator::Draw() {
    const bool dragging = owner && owner->GetState(sfDragging);
    const uint8_t attr = MapColor(dragging ? 2 : 1);
    // Keeps the buffer at one cell or more even when the view has no width.
    TDrawBuffer buf(std::max(size.x, 1));
    buf.MoveChar(0, dragging ? kFrameSingle : kFrameDouble, attr, size.x);
    buf.MoveStr(0, Text, attr);
    for (const auto& [at, cp] : wide_) buf.PutWide(at, cp);
    WriteLine(0, 0, size.x, 1, buf);
}

void TAreaIndicator::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != evMouseDown) return;
    DebugTrace("ListVie2/TAreaIndicator.HandleEvent", "Send cmAreaList command");
    ClearEvent(event);
    // Queued rather than sent: the dialog must not run inside the press.
    if (TProgram::application) TProgram::application->PutEvent(TEvent::Command(cmAreaList));
}

const TPalette* TAreaIndicator::GetPalette() const {
    // Active frame, scroll bar page, scroll bar controls, the list's first
    // two colours.
    static const TPalette palette{2, 4, 5, 6, 7};
    return &palette;
}

}  // namespace nivra
