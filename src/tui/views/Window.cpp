/*
 * Builds a framed group that can be titled, zoomed, resized from the keyboard and closed. Events
 * go through TGroup::HandleEvent first, and the window acts on what is left: commands, Tab and the
 * broadcast that picks it by number. Selecting or deselecting the window enables or disables the
 * commands its flags allow, in the command set shared by all views.
 */
#include "tui/views/Window.h"

#include "tui/core/Keys.h"
#include "tui/views/Frame.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

TWindow::TWindow(const TRect& bounds, std::string aTitle, int16_t aNumber)
    : TGroup(bounds), number(aNumber), title(std::move(aTitle)) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    zoomRect = GetBounds();
    // Insert takes ownership; frame is only a plain pointer for later calls.
    frame = Insert(std::make_unique<TFrame>(GetExtent()));
}

const std::string& TWindow::GetTitle(int) const { return title; }

void TWindow::SetTitle(std::string aTitle) {
    title = std::move(aTitle);
    titleWide.clear();
    if (frame != nullptr) frame->DrawView();
}

void TWindow::SetTitleWide(const std::vector<std::pair<int, char32_t>>& wide, int at) {
    titleWide.clear();
    // Cells past the title's end are dropped: for a title of 10 characters and at 4, cells 0 to 5
    // are kept.
    for (const auto& [cell, cp] : wide)
        if (cell >= 0 && at + cell < int(title.size())) titleWide.emplace_back(at + cell, cp);
    if (frame != nullptr) frame->DrawView();
}

void TWindow::Close() {
    // A modal window belongs to whoever runs it (often through a
    // unique_ptr): ending the run is all that closing may do here.
    if (state & sfModal) {
        EndModal(cmCancel);
        return;
    }
    if (Valid(cmClose)) {
        // SetTitle and SetTitleWide test frame for null, so they leave it alone while the window
        // waits to be destroyed.
        frame = nullptr;
        DestroyLater(this);
    }
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    // Size alone tells whether the window is zoomed, so a full-size window that was moved goes
    // back to zoomRect too.
    if (size != max) {
        zoomRect = GetBounds();
        Locate(TRect(0, 0, max.x, max.y));
    } else {
        Locate(zoomRect);
    }
}

TScrollBar* TWindow::StandardScrollBar(uint16_t aOptions) {
    TRect r = GetExtent();
    std::unique_ptr<TScrollBar> bar;
    if (aOptions & sbVertical) {
        // Both bars leave the corners to the frame: in a 40 by 12 window this one covers (39,1) to
        // (40,11), the horizontal one (2,11) to (38,12).
        bar = std::make_unique<TScrollBar>(TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1));
        bar->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    } else {
        bar = std::make_unique<TScrollBar>(TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y));
        bar->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    }
    if (aOptions & sbHandleKeyboard) bar->options |= ofPostProcess;
    return Insert(std::move(bar));
}

const TPalette* TWindow::GetPalette() const {
    // Entries are colour numbers for the owners to map further: colour 1 becomes 8 here, 16 in
    // cyan and 24 in gray.
    static const TPalette blue{8, 9, 10, 11, 12, 13, 14, 15};
    static const TPalette cyan{16, 17, 18, 19, 20, 21, 22, 23};
    static const TPalette gray{24, 25, 26, 27, 28, 29, 30, 31};
    switch (palette) {
        case wpCyanWindow:
            return &cyan;
        case wpGrayWindow:
            return &gray;
        default:
            return &blue;
    }
}

void TWindow::SetState(uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if (!(aState & sfSelected)) return;
    // This nested call carries sfActive without sfSelected, so it returns at the test above and
    // does not recurse further.
    SetState(sfActive, enable);
    TCommandSet windowCommands = TCommandSet::None();
    windowCommands += cmNext;
    windowCommands += cmPrev;
    if (flags & (wfGrow | wfMove)) windowCommands += cmResize;
    if (flags & wfClose) windowCommands += cmClose;
    if (flags & wfZoom) windowCommands += cmZoom;
    if (enable)
        EnableCommands(windowCommands);
    else
        DisableCommands(windowCommands);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) const {
    TView::SizeLimits(min, max);
    // Replaces the minimum only; the maximum stays the owner's size, which Zoom fills.
    min = minWinSize;
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand)
        HandleCommand(event);
    else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab) {
            FocusNext(event.keyDown.keyCode == kbTab);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast) {
        HandleBroadcast(event);
    }
}

void TWindow::HandleCommand(TEvent& event) {
    // A null infoPtr addresses whichever window gets the command.
    bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
    switch (event.message.command) {
        case cmResize:
            if (flags & (wfMove | wfGrow)) {
                TPoint min, max;
                SizeLimits(min, max);
                uint8_t mode =
                    uint8_t(dragMode | (flags & wfMove ? dmDragMove : 0) | (flags & wfGrow ? dmDragGrow : 0));
                ClearEvent(event);
                // event holds no mouse press, so DragView takes the keyboard path and reuses it to
                // read keys.
                DragView(event, mode, owner != nullptr ? owner->GetExtent() : GetExtent(), min, max);
                ClearEvent(event);
            }
            break;
        case cmClose:
            if ((flags & wfClose) && forMe) {
                ClearEvent(event);
                Close();  // destroys this window after the event is done, or ends its run
            }
            break;
        case cmZoom:
            if ((flags & wfZoom) && forMe) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
    }
}

void TWindow::HandleBroadcast(TEvent& event) {
    if (event.message.command == cmSelectWindowNum && event.message.infoLong == number &&
        (options & ofSelectable)) {
        Select();
        ClearEvent(event);
    }
}

}  // namespace nivra
