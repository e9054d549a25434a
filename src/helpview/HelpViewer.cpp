/*
 * Shows one help topic in a scrolling view and lets the user follow its cross references by key or
 * mouse. Following a reference pushes its target on the shared history and then loads it through
 * SwitchToTopic; going back takes a number from the history and uses the same path. Wrapping
 * depends on the view's width, so a new topic or size needs SetWrapWidth before CountLines gives
 * the scroll limit. Topic lines and references count from 1, scroll offsets from 0.
 */
#include "helpview/HelpViewer.h"

#include <algorithm>
#include <string>

#include "config/Commands.h"
#include "config/Debug.h"
#include "help/HelpHistory.h"
#include "tui/core/Keys.h"
#include "tui/views/Group.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

// The history is held by reference and must outlive the viewer. The opening topic is not pushed
// here.
THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         std::unique_ptr<THelpFile> helpFile, int32_t context, TTopicHistory& history)
    : TScroller(bounds, aHScrollBar, aVScrollBar),
      file_(std::move(helpFile)),
      history_(history),
      topicNumber_(context) {
    options |= ofSelectable;
    growMode = gfGrowHiX | gfGrowHiY;
    topic_ = file_->GetTopic(context);
    // A fresh topic has width 0, which wraps at one column, so counting lines before this would
    // give a far too large limit.
    topic_->SetWrapWidth(size.x);
    SetLimit(kHorizontalLimit, topic_->CountLines());
    DebugTrace("HelpNew/THelpViewer.Init",
               "Got " + std::to_string(context) + " from help file Ctx " + std::to_string(context));
}

THelpViewer::~THelpViewer() { DebugTrace("HelpNew/THelpViewer.Done", "HelpViewer closed"); }

// The entries are, in order, the colours Draw asks for: plain text, references, selected
// reference. The palette is static because its address is returned.
const TPalette* THelpViewer::GetPalette() const {
    static const TPalette palette{6, 7, 8};
    return &palette;
}

void THelpViewer::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    topic_->SetWrapWidth(size.x);
    SetLimit(limit.x, topic_->CountLines());
    DrawView();
}

void THelpViewer::SwitchToTopic(int32_t t) {
    DebugTrace("HelpNew/THelpViewer.HandleEvent/SwitchToTopic", "Switch to " + std::to_string(t));
    topic_ = file_->GetTopic(t);
    topicNumber_ = t;
    topic_->SetWrapWidth(size.x);
    ScrollTo(0, 0);
    SetLimit(limit.x, topic_->CountLines());
    // Set even when the topic has no references, so code acting on selected_ must check it against
    // CrossRefCount first.
    selected_ = 1;
    DrawView();
}

void THelpViewer::Draw() {
    const uint8_t normal = uint8_t(GetColor(1));
    const uint8_t refColor = uint8_t(GetColor(2));
    const uint8_t selColor = uint8_t(GetColor(3));
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', normal, size.x);
        const int32_t line = delta.y + row + 1;
        // Lines past the end come back empty and leave the row blank. Going down the rows in order
        // lets LineText continue from the previous line.
        const std::string text = topic_->LineText(line);
        // The test is required: substr throws when the start lies beyond the end of the text.
        if (delta.x < int(text.size())) b.MoveStr(0, std::string_view(text).substr(size_t(delta.x)), normal);
        // Comes after the text because it only recolours cells already filled.
        DrawRefs(b, line, refColor, selColor);
        WriteLine(0, row, size.x, 1, b);
    }
}

void THelpViewer::DrawRefs(TDrawBuffer& b, int32_t line, uint8_t refColor, uint8_t selColor) {
    for (int i = 1; i <= topic_->CrossRefCount(); ++i) {
        int column = 0, length = 0;
        int32_t refLine = 0, target = 0;
        topic_->CrossRefAt(i, column, refLine, length, target);
        if (refLine != line) continue;
        // Clips a reference that starts left of the view. Column 3, length 8 and delta.x 5 give x
        // = -2, so length becomes 6 and cells 0 to 5 are coloured; a length of 0 or less colours
        // nothing.
        int x = column - delta.x;
        if (x < 0) {
            length += x;
            x = 0;
        }
        const uint8_t attr = i == selected_ ? selColor : refColor;
        for (int c = x; c < x + length && c < size.x; ++c) b.PutAttribute(c, attr);
    }
}

void THelpViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    switch (event.what) {
        case evKeyDown:
            HandleKey(event);
            break;
        case evMouseDown:
            HandleMouse(event);
            break;
        case evCommand:
            HandleCommand(event);
            break;
        default:
            break;
    }
}

void THelpViewer::HandleKey(TEvent& event) {
    switch (event.keyDown.keyCode) {
        case kbTab:
        case kbShiftTab:
            // Returning here skips ClearEvent, so the key stays unconsumed when there is nothing
            // to select.
            if (topic_->CrossRefCount() == 0) return;
            SelectNext(event.keyDown.keyCode == kbTab);
            MakeSelectVisible();
            DrawView();
            break;
        case kbEnter:
            if (selected_ < 1 || selected_ > topic_->CrossRefCount()) return;
            FollowSelected();
            break;
        case kbEsc: {
            // Closing goes through the command, so a close icon, a key table
            // and Esc all end the window the same way.
            TEvent close = TEvent::Command(cmClose);
            PutEvent(close);
            break;
        }
        default:
            return;
    }
    ClearEvent(event);
}

// Wraps at both ends: with 3 references, forwards from 3 gives 1 and backwards from 1 gives 3. The
// caller rules out an empty list.
void THelpViewer::SelectNext(bool forwards) {
    const int n = topic_->CrossRefCount();
    if (forwards)
        selected_ = selected_ >= n ? 1 : selected_ + 1;
    else
        selected_ = selected_ <= 1 ? n : selected_ - 1;
}

// Brings the whole selected reference into view. (The line is counted
// from 1, the scroll offset from 0.)
void THelpViewer::MakeSelectVisible() {
    int column = 0, length = 0;
    int32_t line = 0, target = 0;
    topic_->CrossRefAt(selected_, column, line, length, target);
    int dx = delta.x;
    int32_t dy = delta.y;
    if (column + length > dx + size.x) dx = column + length - size.x;
    // Tested after the right edge so that the start wins when a reference is wider than the view:
    // width 20, column 10 and length 30 first give dx = 20, then 10.
    if (column < dx) dx = column;
    if (line - 1 < dy) dy = line - 1;
    if (line - 1 >= dy + size.y) dy = line - size.y;
    if (dx != delta.x || dy != delta.y) ScrollTo(dx, std::max<int32_t>(0, dy));
}

void THelpViewer::FollowSelected() {
    int column = 0, length = 0;
    int32_t line = 0, target = 0;
    topic_->CrossRefAt(selected_, column, line, length, target);
    // Pushed here and not in SwitchToTopic, because cmPrevHelp also switches topics and must not
    // add entries while walking back.
    history_.Push(target);
    SwitchToTopic(target);
}

void THelpViewer::HandleMouse(TEvent& event) {
    const TPoint local = MakeLocal(event.mouse.where);
    const int col = local.x + delta.x;
    const int32_t clickedLine = local.y + delta.y + 1;
    for (int i = 1; i <= topic_->CrossRefCount(); ++i) {
        int column = 0, length = 0;
        int32_t line = 0, target = 0;
        topic_->CrossRefAt(i, column, line, length, target);
        if (line == clickedLine && col >= column && col < column + length) {
            selected_ = i;
            DrawView();
            if (event.mouse.doubleClick) FollowSelected();
            ClearEvent(event);
            // The loop must end here, since FollowSelected may have replaced the topic whose
            // references it walks.
            return;
        }
    }
}

void THelpViewer::HandleCommand(TEvent& event) {
    switch (event.message.command) {
        case cmClose:
            // Outside a modal owner the command is left uncleared.
            if (owner == nullptr || !(owner->state & sfModal)) return;
            if (selected_ >= 1 && selected_ <= topic_->CrossRefCount()) {
                int column = 0, length = 0;
                int32_t line = 0, target = 0;
                topic_->CrossRefAt(selected_, column, line, length, target);
                history_.Push(target);
            }
            EndModal(cmClose);
            break;
        case cmPrevHelp:
            // With nothing recorded, Prev gives 0 and topic 0 is requested.
            SwitchToTopic(history_.Prev());
            break;
        default:
            return;
    }
    ClearEvent(event);
}

}  // namespace nivra
