/*
 * Builds the desktop window around one list viewer. The constructor inserts the indicator and the
 * scroll bars before the viewer, which takes pointers to them. Later the viewer's title arrives as
 * a broadcast: HandleEvent stores it and redraws the frame, and its length then sets the narrowest
 * width SizeLimits allows.
 */
#include "viewer/FileWindow.h"

#include "platform/CodePages.h"

#include <optional>

#include "config/Commands.h"
#include "config/Config.h"
#include "config/Debug.h"
#include "config/HelpContexts.h"
#include "config/Strings.h"
#include "tui/views/Desktop.h"
#include "tui/views/Frame.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"
#include "viewer/AreaIndicator.h"
#include "viewer/FileListViewer.h"

namespace nivra {

namespace {

constexpr std::string_view kInit = "ListVie2/TFileWindow.Init";
constexpr std::string_view kDone = "ListVie2/TFileWindow.Done";
constexpr int kMinTitleMargin = 15;
constexpr int kMinWidth = 20;
constexpr int kMinHeight = 15;

int16_t windowCounter = 0;

TRect DesktopExtent() {
    if (TProgram::deskTop) return TProgram::deskTop->GetExtent();
    return TRect(0, 0, 80, 23);
}

// [INTERFACE] HSCROLLBAR: YES shows a bar on the frame, any other value
// means none, and no key keeps a bar that the list covers: unseen, but the
// keys still scroll the view sideways.
enum class THBar { OnFrame, None, Hidden };

// The value is compared in upper case, so "yes" counts as YES. A key that is present with an empty
// value gives None, not Hidden.
THBar HScrollBarMode() {
    const std::optional<std::string> value = ConfigString("[INTERFACE]", "HSCROLLBAR");
    if (!value) return THBar::Hidden;
    return UpCaseCopy(*value) == "YES" ? THBar::OnFrame : THBar::None;
}

}  // namespace

// Each call uses up a number, so calling it just to look leaves a gap in the window numbers.
int16_t TFileWindow::NextNumber() { return ++windowCounter; }

TFileWindow::TFileWindow(const std::string& listPath, bool fromArchive, const std::string& archive)
    : TWindow(DesktopExtent(), "", NextNumber()) {
    DebugTrace(kInit, "RAM " + FreeRam());
    options |= ofTileable | ofPostProcess;
    helpCtx = hcFileViewer;
    indicator_ = Insert(std::make_unique<TAreaIndicator>(TRect(4, size.y - 1, size.x - 15, size.y)));
    TRect interior = GetExtent();
    interior.Grow(-1, -1);
    TScrollBar* hBar = nullptr;
    switch (HScrollBarMode()) {
        case THBar::OnFrame:
            hBar = Insert(std::make_unique<TScrollBar>(TRect(size.x - 12, size.y - 1, size.x - 2, size.y)));
            break;
        // This bar lies on the last interior row, one above the frame. It must be inserted before
        // the viewer, because a view inserted later is drawn in front and so covers it.
        case THBar::Hidden:
            hBar =
                Insert(std::make_unique<TScrollBar>(TRect(size.x - 13, size.y - 2, size.x - 3, size.y - 1)));
            break;
        case THBar::None:
            break;
    }
    if (hBar) {
        // Post-processing offers the bar the keys that the focused view left unhandled.
        hBar->options |= ofPostProcess;
        hBar->growMode = gfGrowAll;
    }
    TScrollBar* vBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    DebugTrace(kInit, "before filelist init, RAM " + FreeRam());
    viewer_ =
        Insert(std::make_unique<TFileListViewer>(interior, listPath, hBar, vBar, indicator_, fromArchive));
    // Assigned once the viewer is constructed, so nothing run from its constructor can read the
    // path. The catalog comparison that needs it starts in a later idle cycle.
    viewer_->ArchivePath = archive;
    DebugTrace(kInit, "Init Ok, RAM " + FreeRam());
}

// The subviews, the viewer among them, go with the base class afterwards.
TFileWindow::~TFileWindow() {
    DebugTrace(kDone, "RAM " + FreeRam());
    DebugTrace(kDone, "Shutdown Ok, RAM " + FreeRam());
}

void TFileWindow::HandleEvent(TEvent& event) {
    if (event.what == evBroadcast && event.message.command == cmSetWindowTitle && event.message.infoPtr) {
        const auto* shown = static_cast<const TShownText*>(event.message.infoPtr);
        title = shown->cells;
        titleWide = shown->wide;
        if (frame) frame->DrawView();
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
}

void TFileWindow::SizeLimits(TPoint& min, TPoint& max) const {
    TWindow::SizeLimits(min, max);
    // The minimum follows the current title: 30 cells need 45 columns, while a title of up to 5
    // stays at 20. The base class's maximum is kept.
    min.x = std::max(static_cast<int>(title.size()) + kMinTitleMargin, kMinWidth);
    min.y = kMinHeight;
}

// The palette is static because the returned pointer must outlive the call.
const TPalette* TFileWindow::GetPalette() const {
    // 1-5: the blue window's frame and scroll bar; 6-22: the list colours.
    static const TPalette kPalette{8,   9,   10,  11,  12,  128, 129, 130, 131, 132, 133,
                                   134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144};
    return &kPalette;
}

}  // namespace nivra
