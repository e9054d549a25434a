/*
 * Keeps one status record, paints it as a single row and turns mouse clicks on that row into
 * commands. A cmViewerChanged broadcast replaces the whole record from the viewer it carries and
 * repaints, so drawing works from the stored copy and not from a live viewer. Clicks are judged by
 * column alone.
 */
#include "viewer/StatusView.h"

#include "config/Commands.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/ListVie2.h"

namespace nivra {

namespace {

// Click areas, counted from the right edge.
constexpr int kGoToLineCells = 22;
constexpr int kCpsCells = 42;

}  // namespace

TStatusView::TStatusView(const TRect& bounds) : TView(bounds) {
    eventMask = evMouseDown | evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

void TStatusView::Draw() {
    const TStatusTexts texts = FormatStatus(Info);
    // Low byte for plain text, high byte for the parts set off by "~"; the blank fill takes the
    // low one.
    const uint16_t attrs = static_cast<uint16_t>(MapColor(1) | MapColor(2) << 8);
    TDrawBuffer buf(std::max(size.x, 1));
    buf.MoveChar(0, ' ', static_cast<uint8_t>(attrs & 0xFF), size.x);
    buf.MoveCStr(0, texts.Left, attrs);
    for (const auto& [at, cp] : texts.LeftWide)
        if (at < size.x) buf.PutWide(at, cp);
    // The right text's length counts its "~" marks: that is where it stands.
    const int at = size.x - static_cast<int>(texts.Right.size());
    if (at >= 0)
        buf.MoveCStr(at, texts.Right, attrs);
    else
        buf.MoveCStr(0, texts.Right, attrs);
    WriteLine(0, 0, size.x, 1, buf);
}

void TStatusView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        const int x = MakeLocal(event.mouse.where).x;
        ClearEvent(event);
        uint16_t command = 0;
        // At width 80, columns 59 to 79 give cmGoToLine and 39 to 58 cmSetCPS; further left the
        // click is used up without a command.
        if (x > size.x - kGoToLineCells)
            command = cmGoToLine;
        else if (x > size.x - kCpsCells)
            command = cmSetCPS;
        if (command && TProgram::application) TProgram::application->PutEvent(TEvent::Command(command));
    } else if (event.what == evBroadcast && event.message.command == cmViewerChanged) {
        // A null pointer is valid here and brings back the no-list record.
        Info = StatusInfoOf(static_cast<const TFileListViewer*>(event.message.infoPtr));
        DrawView();
        ClearEvent(event);
    }
}

const TPalette* TStatusView::GetPalette() const {
    static const TPalette palette{2, 3};
    return &palette;
}

}  // namespace nivra
