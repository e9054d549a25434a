#include "viewer/StatusView.h"

#include <algorithm>

#include "config/Commands.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/FileListViewer.h"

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
    const uint16_t attrs = static_cast<uint16_t>(MapColor(1) | MapColor(2) << 8);
    TDrawBuffer buf(std::max(size.x, 1));
    buf.MoveChar(0, ' ', static_cast<uint8_t>(attrs & 0xFF), size.x);
    buf.MoveCStr(0, texts.Left, attrs);
    for (const auto& [at, cp] : texts.LeftWide)
        if (at < size.x) buf.PutWide(at, cp);
    // The right text's length counts its "~" marks: that is where it stands.
    // It never covers the left text, and on a row too narrow for both it
    // is left out whole: a count cut short would be a wrong count.
    auto cells = [](const std::string& s) {
        return static_cast<int>(s.size() - static_cast<std::size_t>(std::count(s.begin(), s.end(), '~')));
    };
    const int at = std::max(size.x - static_cast<int>(texts.Right.size()), cells(texts.Left));
    if (at + cells(texts.Right) <= size.x) buf.MoveCStr(at, texts.Right, attrs);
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
