/*
 * Shows the latest lines of a child's output in a framed window that takes no events. Each added
 * line is converted for display, pushes out the oldest lines that no longer fit, and is drawn at
 * once.
 */
#include "extern/OutputWindow.h"

#include <algorithm>

#include "platform/CodePage866.h"
#include "tui/core/DrawBuffer.h"
#include "tui/core/Palette.h"

namespace nivra {
namespace {

std::string Showable(const std::string& line) {
    std::string shown = IsUtf8(line) ? Utf8ToCp866(line) : line;
    // A tab would show as a glyph of its own; a blank reads better.
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    return shown;
}

}  // namespace

TOutputView::TOutputView(const TRect& bounds) : TView(bounds) {
    eventMask = 0;
    growMode = gfGrowHiX | gfGrowHiY;
}

void TOutputView::Draw() {
    const uint8_t attr = MapColor(1);
    TDrawBuffer buf(std::max(size.x, 1));
    // Lines sit against the bottom: with 8 rows and 3 lines, first is 5, so rows 0 to 4 are blank.
    // After the view shrinks to 5 rows with 8 lines held, first is -3 and row 0 shows lines_[3].
    const int first = size.y - static_cast<int>(lines_.size());
    for (int y = 0; y < size.y; ++y) {
        buf.MoveChar(0, ' ', attr, size.x);
        if (y >= first) buf.MoveStr(0, lines_[static_cast<size_t>(y - first)], attr);
        WriteLine(0, y, size.x, 1, buf);
    }
}

const TPalette* TOutputView::GetPalette() const {
    static const TPalette palette{wcScrollerNormal};
    return &palette;
}

void TOutputView::AddLine(const std::string& line) {
    lines_.push_back(Showable(line));
    while (static_cast<int>(lines_.size()) > std::max(size.y, 0)) lines_.pop_front();
    DrawView();
}

TRect TOutputWindow::PlaceFor(const TRect& desktopExtent) {
    // A desktop with rows 0 to 23 gives top 13; one shorter than kHeight is filled from its own
    // top.
    const int top = std::max(desktopExtent.a.y, desktopExtent.b.y - kHeight);
    return TRect(desktopExtent.a.x, top, desktopExtent.b.x, desktopExtent.b.y);
}

TOutputWindow::TOutputWindow(const TRect& bounds) : TWindow(bounds, "Output", wnNoNumber) {
    flags = 0;
    options &= static_cast<uint16_t>(~ofSelectable);
    eventMask = 0;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    view_ = Insert(std::make_unique<TOutputView>(r));
}

void TOutputWindow::HandleEvent(TEvent&) {}

}  // namespace nivra
