#pragma once
// The editing state of an input line, apart from any drawing: the text, the
// cursor and a selection that runs between an anchor and the cursor. Every
// position is a byte index into the text (code page 866, one byte a cell),
// 0 .. size; a character cp866 lacks takes one byte too, its ASCII
// stand-in, and is kept beside the text (Wide) through every edit. The view maps keys and mouse onto these
// operations and keeps the horizontal scroll itself, because that depends on its width.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nivra {

class TInputEdit {
public:
    explicit TInputEdit(int maxLen) : maxLen_(maxLen < 0 ? 0 : maxLen) {}

    const std::string& Text() const { return text_; }
    int MaxLen() const { return maxLen_; }
    int CurPos() const { return curPos_; }
    int SelStart() const { return curPos_ < anchor_ ? curPos_ : anchor_; }
    int SelEnd() const { return curPos_ < anchor_ ? anchor_ : curPos_; }
    bool HasSelection() const { return anchor_ != curPos_; }

    // Replaces the text (cut to the maximum length); cursor at its end, no
    // selection.
    void SetText(std::string_view text);
    // The same, with characters cp866 lacks: text index, character.
    void SetText(std::string_view text, const std::vector<std::pair<int, char32_t>>& wide);
    // The characters cp866 lacks, in text order: text index, character.
    std::vector<std::pair<int, char32_t>> Wide() const;

    // Moves the cursor; with `extend` the selection grows or shrinks from the
    // anchor, otherwise it collapses onto the new position.
    void MoveTo(int pos, bool extend);
    void SelectAll();

    // Start of the word before / after `pos`; words are runs of non-blanks.
    int WordLeft(int pos) const;
    int WordRight(int pos) const;

    // Types `s` at the cursor, replacing a selection first. In overwrite mode
    // the characters under the cursor are replaced. What does not fit in the
    // maximum length is dropped; returns false when nothing was typed.
    bool Type(std::string_view s, bool overwrite);
    // Types one character cp866 lacks (its stand-in in the text), as Type.
    bool TypeWide(char32_t cp, bool overwrite);

    // Deletes the selection, else the character before / under the cursor.
    // Each returns false when nothing changed.
    bool Backspace();
    bool Delete();
    bool DeleteSelection();
    // Deletes from the cursor to the end of the text.
    bool DeleteToEnd();
    void Clear() { SetText({}); }

private:
    int Clamp(int pos) const;

    std::string text_;
    std::u32string wide_;  // one per byte of text_: 0, or the character it stands in for
    int maxLen_;
    int curPos_ = 0;
    int anchor_ = 0;
};

}  // namespace nivra
