/*
 * Paints a window's border and turns presses on it into window commands or drags. Draw lays down
 * the sides and the bottom row and leaves row 0 to DrawTop, which takes columns from both ends for
 * the icons and the number and centres the title in the rest. HandleMouseDown hit-tests the same
 * columns and widths that the drawing uses, so a change to one needs the same change in the other.
 */
#include "tui/views/Frame.h"

#include <algorithm>
#include <string>

#include "tui/views/Window.h"

namespace nivra {

namespace {

// Code page 866 line-drawing characters: corners, horizontal, vertical.
struct FrameChars {
    uint8_t tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr uint8_t kCloseIcon = 0xFE;   // ■
constexpr uint8_t kZoomIcon = 0x18;    // ↑
constexpr uint8_t kUnzoomIcon = 0x12;  // ↕
constexpr int kCloseX = 2;             // "[■]" at columns 2-4

const TWindow* WindowOf(const TFrame& f) { return dynamic_cast<const TWindow*>(f.owner); }

// Judged by size alone, so a window dragged out to its maximum size shows the unzoom icon too.
bool Zoomed(const TWindow& w) {
    TPoint min, max;
    w.SizeLimits(min, max);
    return w.size == max;
}

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    // Without evBroadcast in the mask the group would not pass cmUpdateTitle on to HandleEvent.
    eventMask |= evMouseUp | evBroadcast;
}

const TPalette* TFrame::GetPalette() const {
    static const TPalette palette{1, 2, 3};
    return &palette;
}

void TFrame::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) DrawView();
}

void TFrame::Draw() {
    bool active = (state & sfActive) != 0;
    bool dragging = (state & sfDragging) != 0;
    uint8_t attr = uint8_t(GetColor(dragging ? 3 : active ? 2 : 1));
    uint8_t iconAttr = uint8_t(GetColor(3));
    const FrameChars& c = active && !dragging ? kDouble : kSingle;
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveChar(0, c.v, attr, 1);
    b.MoveChar(1, ' ', attr, size.x - 2);
    b.MoveChar(size.x - 1, c.v, attr, 1);
    WriteLine(0, 1, size.x, size.y - 2, b);
    // With a height of one the bottom row would be row 0, which belongs to DrawTop.
    if (size.y >= 2) {
        b.MoveChar(0, c.bl, attr, 1);
        b.MoveChar(1, c.h, attr, size.x - 2);
        b.MoveChar(size.x - 1, c.br, attr, 1);
        const TWindow* w = WindowOf(*this);
        if (active && w != nullptr && (w->flags & wfGrow) && size.x >= 2) {
            b.MoveChar(size.x - 2, kSingle.h, iconAttr, 1);  // the resize grip
            b.MoveChar(size.x - 1, kSingle.br, iconAttr, 1);
        }
        WriteLine(0, size.y - 1, size.x, 1, b);
    }
    DrawTop(attr, iconAttr);
}

void TFrame::DrawTop(int attr, int iconAttr) {
    bool active = (state & sfActive) != 0;
    const FrameChars& c = active && !(state & sfDragging) ? kDouble : kSingle;
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveChar(0, c.tl, uint8_t(attr), 1);
    b.MoveChar(1, c.h, uint8_t(attr), size.x - 2);
    b.MoveChar(size.x - 1, c.tr, uint8_t(attr), 1);
    const TWindow* w = WindowOf(*this);
    // Shrinks as items are placed. At width 30 with all icons and a number: 28, then 24 after the
    // zoom icon, then 21 after the digit at column 23.
    int right = size.x - 2;  // last free column left of the corner
    if (w != nullptr && active && (w->flags & wfZoom) && size.x >= 12) {
        b.MoveStr(size.x - 5, "[ ]", uint8_t(iconAttr));
        b.PutChar(size.x - 4, Zoomed(*w) ? kUnzoomIcon : kZoomIcon);
        right = size.x - 6;
    }
    if (w != nullptr && w->number >= 1 && w->number <= 9 && right >= 3) {
        b.PutChar(right - 1, uint8_t('0' + w->number));
        right -= 3;
    }
    int left = 1;
    if (w != nullptr && active && (w->flags & wfClose) && size.x >= 8) {
        b.MoveStr(kCloseX, "[ ]", uint8_t(iconAttr));
        b.PutChar(kCloseX + 1, kCloseIcon);
        left = kCloseX + 3;
    }
    if (w != nullptr) {
        // Every cell between the icons, the title's two spaces included: a
        // window at its narrowest (title + 15) still shows the whole title.
        int room = right - left + 1;
        // GetTitle is told the room less the two spaces; the resize below enforces that limit if
        // it returns more.
        std::string t = room > 2 ? w->GetTitle(room - 2) : std::string();
        if (int(t.size()) > room - 2) t.resize(size_t(std::max(room - 2, 0)));
        if (!t.empty()) {
            // Centred on the whole row, then pushed clear of the icons. At width 30 with left 5
            // and right 21, a 5-character title starts at 11, while a 15-character one is moved
            // from 6 to 5. The limit on the length keeps the upper bound from falling below left,
            // as clamp requires.
            int x = std::clamp((size.x - int(t.size()) - 2) / 2, left, right + 1 - int(t.size()) - 2);
            b.MoveStr(x, " " + t + " ", uint8_t(attr));
            // The positions in titleWide count from the start of title, so they fit only when the
            // text shown is a prefix of it.
            if (w->title.compare(0, t.size(), t) == 0)
                for (const auto& [at, cp] : w->titleWide)
                    if (at < int(t.size())) b.PutWide(x + 1 + at, cp);
        }
    }
    WriteLine(0, 0, size.x, 1, b);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown)
        HandleMouseDown(event);
    else if (event.what == evBroadcast && event.message.command == cmUpdateTitle)
        DrawView();  // left unanswered: every frame takes the new title
}

namespace {

// Tracks the button until release; true when it is released over the
// icon cells [x, x+3) of the top row.
bool TrackIcon(TFrame& f, TEvent& event, int x) {
    // Starts true because the press itself was on the icon, so a release without any movement
    // counts.
    bool over = true;
    while (f.MouseEvent(event, evMouseMove | evMouseAuto)) {
        TPoint m = f.MakeLocal(event.mouse.where);
        over = m.y == 0 && m.x >= x && m.x < x + 3;
    }
    // The event that ended the loop carries its own position, which has to be over the icon as
    // well.
    TPoint m = f.MakeLocal(event.mouse.where);
    return over && m.y == 0 && m.x >= x && m.x < x + 3;
}

void PostToWindow(TFrame& f, uint16_t command) { f.PutEvent(TEvent::Command(command, f.owner)); }

}  // namespace

void TFrame::HandleMouseDown(TEvent& event) {
    auto* w = dynamic_cast<TWindow*>(owner);
    if (w == nullptr) return;
    TPoint m = MakeLocal(event.mouse.where);
    bool active = (state & sfActive) != 0;
    if (m.y == 0) {
        // Tested before the double click, so a double click on an active window's close icon
        // closes instead of zooming. On a passive window these cells act like the rest of the top
        // row.
        if (active && (w->flags & wfClose) && size.x >= 8 && m.x >= kCloseX && m.x < kCloseX + 3) {
            if (TrackIcon(*this, event, kCloseX)) PostToWindow(*this, cmClose);
        } else if ((w->flags & wfZoom) &&
                   (event.mouse.doubleClick ||
                    (active && size.x >= 12 && m.x >= size.x - 5 && m.x < size.x - 2))) {
            // A double click posts at once, without waiting for a release over the icon.
            if (event.mouse.doubleClick || TrackIcon(*this, event, size.x - 5)) PostToWindow(*this, cmZoom);
        } else if (w->flags & wfMove) {
            w->DragView(event, uint8_t(w->dragMode | dmDragMove),
                        w->owner ? w->owner->GetExtent() : GetExtent(), TWindow::minWinSize,
                        w->owner ? w->owner->size : size);
        }
        // Cleared even when the button was let go off the icon or no flag allowed an action.
        ClearEvent(event);
    } else if (active && (w->flags & wfGrow) && m.x >= size.x - 2 && m.y >= size.y - 1) {
        TPoint min, max;
        w->SizeLimits(min, max);
        w->DragView(event, uint8_t(w->dragMode | dmDragGrow), w->owner ? w->owner->GetExtent() : GetExtent(),
                    min, max);
        ClearEvent(event);
    }
}

}  // namespace nivra
