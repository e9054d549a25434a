/*
 * Shows a framed text box on the desktop that takes neither focus nor events. The TMessageWindow
 * constructor formats the text once and gives it to a TBoxText inside the frame, which breaks it
 * into rows anew at each draw. ShowOnDesktop hands the window over to the desktop, so the pointer
 * it returns is good only until RemoveFromDesktop destroys it.
 */
#include "viewer/MessageWindow.h"

#include "tui/controls/TextLayout.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

TRect Interior(const TRect& bounds) {
    TRect r(0, 0, bounds.Width(), bounds.Height());
    // One cell off each side keeps the frame uncovered: a 50 x 6 window gets a 48 x 4 text.
    r.Grow(-1, -1);
    return r;
}

}  // namespace

TBoxText::TBoxText(const TRect& bounds, std::string text) : TView(bounds), text_(std::move(text)) {
    eventMask = 0;
}

TBoxText::TBoxText(const TRect& bounds, TShownText text)
    : TView(bounds), text_(std::move(text.cells)), wide_(std::move(text.wide)) {
    eventMask = 0;
}

void TBoxText::Draw() {
    const uint8_t attr = MapColor(1);
    std::vector<TRowOrigin> origins;
    const std::vector<std::string> rows = LayoutStaticText(text_, size.x, size.y, &origins);
    TDrawBuffer buf(std::max(size.x, 1));
    for (int y = 0; y < size.y; ++y) {
        buf.MoveChar(0, ' ', attr, size.x);
        if (y < static_cast<int>(rows.size())) {
            const std::string& row = rows[static_cast<std::size_t>(y)];
            buf.MoveStr(0, row, attr);
            // Put after the row's cp866 text, so that these characters replace the cells beneath
            // them. origins is indexed like rows, hence the one bounds check for both.
            for (const auto& [at, cp] :
                 RowWide(origins[static_cast<std::size_t>(y)], static_cast<int>(row.size()), wide_))
                buf.PutWide(at, cp);
        }
        WriteLine(0, y, size.x, 1, buf);
    }
}

const TPalette* TBoxText::GetPalette() const {
    // The window's normal text colour.
    static const TPalette palette{wcScrollerNormal};
    return &palette;
}

void TBoxText::SetText(std::string text) {
    // Equal text is still set anew while wide_ has entries, as those belong to the old text.
    if (text == text_ && wide_.empty()) return;
    text_ = std::move(text);
    wide_.clear();
    DrawView();
}

TMessageWindow::TMessageWindow(const TRect& bounds, const std::string& format,
                               const std::vector<TFormatArg>& params)
    : TWindow(bounds, "", wnNoNumber) {
    flags = 0;
    palette = wpGrayWindow;
    options &= static_cast<uint16_t>(~ofSelectable);
    eventMask = 0;
    text_ = Insert(std::make_unique<TBoxText>(Interior(bounds), FormatShown(format, params)));
}

void TMessageWindow::HandleEvent(TEvent&) {}

TMessageWindow* TMessageWindow::ShowOnDesktop(std::unique_ptr<TMessageWindow> window) {
    TDesktop* desk = TProgram::deskTop;
    if (!desk || !window) return nullptr;
    const int width = window->size.x;
    // On a desktop 80 wide a box of 50 lands at column 15; its row stays as constructed.
    window->MoveTo((desk->size.x - width) / 2, window->origin.y);
    TMessageWindow* shown = desk->Insert(std::move(window));
    if (TProgram::application) TProgram::application->Flush();
    return shown;
}

void TMessageWindow::RemoveFromDesktop(TMessageWindow* window) {
    if (!window || !window->owner) return;
    window->owner->Destroy(window);
}

}  // namespace nivra
