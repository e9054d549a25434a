#pragma once
// TInputLine: a one-row text editor for at most maxLen characters. Its one
// data value is the text as a std::string.
//
// Editing: typing inserts (or overwrites: Ins toggles, the block cursor
// shows overwrite), replacing a selection; Left/Right/Home/End move,
// Ctrl+Left/Ctrl+Right by words, with Shift they select; Backspace/Del
// delete the selection or one character; Ctrl+Y clears the line, Ctrl+End
// deletes to its end. Getting the focus selects the whole text, so typing
// replaces it; losing it shows the start of the text again. The mouse
// places the cursor, drags a selection (scrolling past either end) and a
// double click selects all. Text wider than the view scrolls sideways;
// arrows at the ends show that there is more.
//
// A line that takes characters cp866 lacks (TakeWide) types them as the
// key decoder delivers them (kbNoKey with the character), shows them, and
// has a TShownText as its data value (the text with stand-ins, and those
// characters); other lines pass such keys over, and their value stays a
// std::string.
//
// Valid(command) is the hook for checking the text; derived lines (number
// lines) override it and keep the focus by returning false.
//
// Colours: 1 passive, 2 active, 3 selected text, 4 arrows.

#include <string>
#include <string_view>

#include "platform/CodePages.h"
#include "tui/controls/InputEdit.h"
#include "tui/views/View.h"

namespace nivra {

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int aMaxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void SetState(uint16_t aState, bool enable) override;
    size_t DataSize() const override { return 1; }
    void GetData(TDataRecord& rec) const override;
    void SetData(const TDataRecord& rec, size_t& pos) override;

    const std::string& Text() const { return edit.Text(); }
    // Replaces the text; the cursor goes to its end, nothing is selected.
    void SetText(std::string_view text);
    // The same, with characters cp866 lacks at `wide` (a line that takes them).
    void SetText(std::string_view text, const std::vector<std::pair<int, char32_t>>& wide);
    void SelectAll(bool enable);
    void TakeWide(bool enable) { takeWide_ = enable; }
    // The characters of Text() cp866 lacks: index, character.
    std::vector<std::pair<int, char32_t>> Wide() const { return edit.Wide(); }

    int MaxLen() const { return edit.MaxLen(); }
    int CurPos() const { return edit.CurPos(); }
    int FirstPos() const { return firstPos; }
    int SelStart() const { return edit.SelStart(); }
    int SelEnd() const { return edit.SelEnd(); }
    bool Overwrite() const { return GetState(sfCursorIns); }

protected:
    // False when the key is no editing key of the line.
    bool HandleKey(TEvent& event);
    void HandleMouseDown(TEvent& event);
    // Scrolls so that the cursor is inside the view; places the cursor.
    void AdjustView();
    int PosAt(int localX) const;
    // Where a drag to localX puts the cursor.
    int DragPos(int localX) const;

    TInputEdit edit;
    int firstPos = 0;

private:
    bool takeWide_ = false;
    bool Move(uint16_t keyCode, bool extend);
    bool Edit(uint16_t keyCode);
};

}  // namespace nivra
