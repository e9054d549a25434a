#include "tui/controls/InputLine.h"

#include <algorithm>
#include <any>

#include "tui/core/Keys.h"

namespace nivra {

namespace {

constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;

enum class Motion { Left, Right, Home, End, WordLeft, WordRight };
enum class Change { Backspace, Delete, DeleteToEnd, Clear, ToggleInsert };

struct MotionKey {
    uint16_t key;
    Motion motion;
};
struct ChangeKey {
    uint16_t key;
    Change change;
};

constexpr MotionKey kMotionKeys[] = {
    {kbLeft, Motion::Left}, {kbRight, Motion::Right},       {kbHome, Motion::Home},
    {kbEnd, Motion::End},   {kbCtrlLeft, Motion::WordLeft}, {kbCtrlRight, Motion::WordRight},
};

constexpr ChangeKey kChangeKeys[] = {
    {kbBack, Change::Backspace}, {kbDel, Change::Delete},       {kbCtrlEnd, Change::DeleteToEnd},
    {kbCtrlY, Change::Clear},    {kbIns, Change::ToggleInsert},
};

// The pointer form of any_cast yields null on a mismatch instead of throwing, so the types can be
// tried in turn. An empty value, another type or a null C string gives an empty text.
std::string AnyToString(const std::any& a) {
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    if (const auto* v = std::any_cast<std::string_view>(&a)) return std::string(*v);
    if (const auto* c = std::any_cast<const char*>(&a))
        return *c != nullptr ? std::string(*c) : std::string();
    return {};
}

}  // namespace

TInputLine::TInputLine(const TRect& bounds, int aMaxLen) : TView(bounds), edit(aMaxLen) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    SetCursor(1, 0);
}

const TPalette* TInputLine::GetPalette() const {
    static const TPalette palette{dcInputNormal, dcInputNormal, dcInputSelected, dcInputArrows};
    return &palette;
}

void TInputLine::Draw() {
    const uint8_t color = MapColor(GetState(sfFocused) ? 2 : 1);
    const int width = size.x - 2;
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, size.x);
    const std::string& text = edit.Text();
    if (firstPos < static_cast<int>(text.size()) && width > 0) {
        b.MoveStr(1,
                  std::string_view(text).substr(static_cast<std::size_t>(firstPos),
                                                static_cast<std::size_t>(width)),
                  color);
        for (const auto& [at, cp] : edit.Wide())
            if (at >= firstPos && at - firstPos < width) b.PutWide(at - firstPos + 1, cp);
    }
    if (firstPos > 0) b.MoveChar(0, kLeftArrow, MapColor(4), 1);
    // With size.x 12, ten cells hold text: 15 bytes scrolled by 4 leave 11 and show the arrow,
    // scrolled by 5 they leave 10 and do not.
    if (static_cast<int>(text.size()) - firstPos > width) b.MoveChar(size.x - 1, kRightArrow, MapColor(4), 1);
    if (GetState(sfFocused) && edit.HasSelection()) {
        // Clips the selection to the text cells; `to` is exclusive. With firstPos 5, a selection
        // from 2 to 9 covers columns 1 to 4.
        const int from = std::max(edit.SelStart() - firstPos + 1, 1);
        const int to = std::min(edit.SelEnd() - firstPos + 1, size.x - 1);
        if (to > from) b.MoveChar(from, 0, MapColor(3), to - from);
    }
    WriteLine(0, 0, size.x, size.y, b);
    SetCursor(edit.CurPos() - firstPos + 1, 0);
}

void TInputLine::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Only a change of focus touches the selection; other states, such as the insert toggle, leave
    // it alone.
    if (aState & sfFocused) {
        SelectAll(enable);
    }
}

void TInputLine::GetData(TDataRecord& rec) const {
    if (takeWide_)
        rec.emplace_back(TShownText{edit.Text(), edit.Wide()});
    else
        rec.emplace_back(edit.Text());
}

void TInputLine::SetData(const TDataRecord& rec, size_t& pos) {
    if (pos < rec.size()) {
        if (const auto* shown = std::any_cast<TShownText>(&rec[pos])) {
            SetText(shown->cells);
            if (takeWide_) edit.SetText(shown->cells, shown->wide);
            DrawView();
        } else {
            SetText(AnyToString(rec[pos]));
        }
    }
    // Advances even when the record is too short, matching the one value that DataSize announces.
    ++pos;
    SelectAll(GetState(sfFocused));
}

void TInputLine::SetText(std::string_view text) { SetText(text, {}); }

void TInputLine::SetText(std::string_view text, const std::vector<std::pair<int, char32_t>>& wide) {
    if (takeWide_ && !wide.empty())
        edit.SetText(text, wide);
    else
        edit.SetText(text);
    firstPos = 0;
    AdjustView();
    DrawView();
}

void TInputLine::SelectAll(bool enable) {
    if (enable) {
        edit.SelectAll();
    } else {
        edit.MoveTo(0, false);
    }
    // After enabling, the cursor is at the end, so AdjustView scrolls a long text to its tail;
    // after disabling it is at 0 and the start stays in view.
    firstPos = 0;
    AdjustView();
    DrawView();
}

// Scrolls no further than needed. With size.x 12 and the cursor at 15, firstPos becomes at least
// 15 - 12 + 2 = 5, which puts the cursor in column 11, the last one. For a short text the sum is
// negative and the floor of 0 holds.
void TInputLine::AdjustView() {
    const int cur = edit.CurPos();
    if (firstPos > cur) firstPos = cur;
    firstPos = std::max(firstPos, cur - size.x + 2);
    firstPos = std::max(firstPos, 0);
    SetCursor(cur - firstPos + 1, 0);
}

// Reverses the column formula. There is no upper limit here because MoveTo clamps the result to
// the text.
int TInputLine::PosAt(int localX) const { return std::max(0, firstPos + localX - 1); }

int TInputLine::DragPos(int localX) const {
    // On or past an arrow the text scrolls one cell per mouse event, so a
    // held button keeps scrolling through the auto-repeat.
    if (localX < 1) return std::max(firstPos - 1, 0);
    // One position beyond what AdjustView accepts, so it scrolls by exactly one: with size.x 12
    // and firstPos 5 this gives 16, and firstPos becomes 6.
    if (localX >= size.x - 1) return firstPos + size.x - 1;
    return PosAt(localX);
}

bool TInputLine::Move(uint16_t keyCode, bool extend) {
    const auto* it = std::find_if(std::begin(kMotionKeys), std::end(kMotionKeys),
                                  [keyCode](const MotionKey& k) { return k.key == keyCode; });
    if (it == std::end(kMotionKeys)) return false;
    const int cur = edit.CurPos();
    int target = cur;
    switch (it->motion) {
        case Motion::Left:
            target = cur - 1;
            break;
        case Motion::Right:
            target = cur + 1;
            break;
        case Motion::Home:
            target = 0;
            break;
        case Motion::End:
            target = static_cast<int>(edit.Text().size());
            break;
        case Motion::WordLeft:
            target = edit.WordLeft(cur);
            break;
        case Motion::WordRight:
            target = edit.WordRight(cur);
            break;
    }
    // The target may be -1 or one past the end; MoveTo clamps it. The key counts as handled even
    // if the cursor could not move.
    edit.MoveTo(target, extend);
    return true;
}

// Returns whether the key belongs to the table, not whether the text changed, so Backspace at
// position 0 is still consumed.
bool TInputLine::Edit(uint16_t keyCode) {
    const auto* it = std::find_if(std::begin(kChangeKeys), std::end(kChangeKeys),
                                  [keyCode](const ChangeKey& k) { return k.key == keyCode; });
    if (it == std::end(kChangeKeys)) return false;
    switch (it->change) {
        case Change::Backspace:
            edit.Backspace();
            break;
        case Change::Delete:
            edit.Delete();
            break;
        case Change::DeleteToEnd:
            edit.DeleteToEnd();
            break;
        case Change::Clear:
            edit.Clear();
            break;
        case Change::ToggleInsert:
            // This state bit is also what Overwrite() reads, so the cursor shape and the typing
            // mode cannot disagree.
            SetState(sfCursorIns, !GetState(sfCursorIns));
            break;
    }
    return true;
}

bool TInputLine::HandleKey(TEvent& event) {
    const KeyDownEvent& k = event.keyDown;
    const bool shifted = (k.shift & (kbLeftShift | kbRightShift)) != 0;
    // Key codes are matched before characters, so an editing key is never typed as text. Shift
    // matters only to Move.
    if (Move(k.keyCode, shifted) || Edit(k.keyCode)) return true;
    if (k.keyCode == kbNoKey && k.wide != 0) {
        if (!takeWide_) return false;
        edit.TypeWide(k.wide, Overwrite());
        return true;
    }
    // Control codes, 0x7F and Alt combinations are refused, which leaves Alt hot keys to other
    // views.
    if (k.charCode >= ' ' && k.charCode != 0x7F && (k.shift & kbAltShift) == 0) {
        const char c = static_cast<char>(k.charCode);
        edit.Type(std::string_view(&c, 1), Overwrite());
        return true;
    }
    return false;
}

void TInputLine::HandleMouseDown(TEvent& event) {
    if (event.mouse.doubleClick) {
        edit.SelectAll();
    } else {
        // Without Shift the press drops the anchor here; with Shift the old anchor stays and the
        // selection stretches to the click.
        edit.MoveTo(PosAt(MakeLocal(event.mouse.where).x),
                    (event.mouse.shift & (kbLeftShift | kbRightShift)) != 0);
        while (MouseEvent(event, evMouseMove | evMouseAuto)) {
            edit.MoveTo(DragPos(MakeLocal(event.mouse.where).x), true);
            // Must run on each pass, because the next DragPos starts from the firstPos set here.
            AdjustView();
            DrawView();
        }
    }
    AdjustView();
    DrawView();
    ClearEvent(event);
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // Read after the base class has had the event, so a selection made by that call already
    // counts.
    if (!GetState(sfSelected)) return;
    if (event.what == evMouseDown) {
        HandleMouseDown(event);
    } else if (event.what == evKeyDown && HandleKey(event)) {
        // Reached only for handled keys; others stay uncleared for the views that come after.
        AdjustView();
        DrawView();
        ClearEvent(event);
    }
}

}  // namespace nivra
