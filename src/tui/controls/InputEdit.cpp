/*
 * Keeps the text bytes and a parallel string of wide characters, and makes each insertion,
 * replacement or erasure in both at the same index, so their lengths stay equal. The selection is
 * simply the gap between anchor_ and curPos_. Typing, Backspace and Delete first go through
 * DeleteSelection, which closes that gap.
 */
#include "tui/controls/InputEdit.h"

#include <algorithm>

#include "platform/CodePages.h"

namespace nivra {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The size itself is a valid position: the cursor may stand after the last byte.
int TInputEdit::Clamp(int pos) const { return std::clamp(pos, 0, static_cast<int>(text_.size())); }

void TInputEdit::SetText(std::string_view text) {
    text_.assign(text.substr(0, static_cast<std::size_t>(maxLen_)));
    wide_.assign(text_.size(), 0);
    curPos_ = anchor_ = static_cast<int>(text_.size());
}

void TInputEdit::SetText(std::string_view text, const std::vector<std::pair<int, char32_t>>& wide) {
    // This call zeroes all the wide marks, so it must run before they are set. Marks beyond the
    // cut text are skipped: with a maximum of 5, one at index 7 is lost.
    SetText(text);
    for (const auto& [at, cp] : wide)
        if (at >= 0 && static_cast<std::size_t>(at) < wide_.size()) wide_[static_cast<std::size_t>(at)] = cp;
}

std::vector<std::pair<int, char32_t>> TInputEdit::Wide() const {
    std::vector<std::pair<int, char32_t>> out;
    for (std::size_t i = 0; i < wide_.size(); ++i)
        if (wide_[i] != 0) out.emplace_back(static_cast<int>(i), wide_[i]);
    return out;
}

void TInputEdit::MoveTo(int pos, bool extend) {
    curPos_ = Clamp(pos);
    if (!extend) anchor_ = curPos_;
}

void TInputEdit::SelectAll() {
    anchor_ = 0;
    curPos_ = static_cast<int>(text_.size());
}

// Skips blanks first, then the word, so it lands on a word's start: in "ab  cde" position 7 goes
// to 4, and 4 goes to 0.
int TInputEdit::WordLeft(int pos) const {
    pos = Clamp(pos);
    while (pos > 0 && IsBlank(text_[static_cast<std::size_t>(pos - 1)])) --pos;
    while (pos > 0 && !IsBlank(text_[static_cast<std::size_t>(pos - 1)])) --pos;
    return pos;
}

// Skips the rest of the word first, then the blanks: in "ab  cde" position 0 goes to 4.
int TInputEdit::WordRight(int pos) const {
    const int len = static_cast<int>(text_.size());
    pos = Clamp(pos);
    while (pos < len && !IsBlank(text_[static_cast<std::size_t>(pos)])) ++pos;
    while (pos < len && IsBlank(text_[static_cast<std::size_t>(pos)])) ++pos;
    return pos;
}

bool TInputEdit::Type(std::string_view s, bool overwrite) {
    const bool hadSelection = DeleteSelection();
    const auto cur = static_cast<std::size_t>(curPos_);
    // Overwritten bytes free their own room. With a maximum of 5, text "abcd", the cursor at 3 and
    // "xyz" typed over, one byte is replaced, room is 5 - (4 - 1) = 2, and the result is "abcxy".
    std::size_t replace = overwrite && !hadSelection ? std::min(s.size(), text_.size() - cur) : 0;
    std::size_t room = static_cast<std::size_t>(maxLen_) - (text_.size() - replace);
    std::size_t n = std::min(s.size(), room);
    // Removing the selection was already a change, so it is reported even if nothing could be
    // added.
    if (n == 0) return hadSelection;
    replace = std::min(replace, n);
    text_.replace(cur, replace, s.substr(0, n));
    wide_.replace(cur, replace, n, U'\0');
    curPos_ = anchor_ = curPos_ + static_cast<int>(n);
    return true;
}

bool TInputEdit::TypeWide(char32_t cp, bool overwrite) {
    const bool hadSelection = DeleteSelection();
    const auto cur = static_cast<std::size_t>(curPos_);
    // At the end of the text there is nothing to overwrite, so the character is inserted and the
    // length limit applies.
    const bool replace = overwrite && !hadSelection && cur < text_.size();
    if (!replace && text_.size() >= static_cast<std::size_t>(maxLen_)) return hadSelection;
    if (replace) {
        text_[cur] = NearestAscii(cp);
        wide_[cur] = cp;
    } else {
        text_.insert(cur, 1, NearestAscii(cp));
        wide_.insert(cur, 1, cp);
    }
    curPos_ = anchor_ = curPos_ + 1;
    return true;
}

bool TInputEdit::DeleteSelection() {
    if (!HasSelection()) return false;
    const int start = SelStart();
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelEnd() - start));
    wide_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelEnd() - start));
    // Moved only after both erasures, because SelEnd is computed from these two positions.
    curPos_ = anchor_ = start;
    return true;
}

bool TInputEdit::Backspace() {
    if (DeleteSelection()) return true;
    if (curPos_ == 0) return false;
    text_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
    wide_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
    curPos_ = anchor_ = curPos_ - 1;
    return true;
}

bool TInputEdit::Delete() {
    if (DeleteSelection()) return true;
    if (curPos_ >= static_cast<int>(text_.size())) return false;
    text_.erase(static_cast<std::size_t>(curPos_), 1);
    wide_.erase(static_cast<std::size_t>(curPos_), 1);
    return true;
}

// Ignores the selection and cuts at the cursor. The anchor has to follow: with the cursor at 3 and
// the anchor at 8, the anchor would otherwise point past the shortened text.
bool TInputEdit::DeleteToEnd() {
    if (curPos_ >= static_cast<int>(text_.size())) return false;
    text_.erase(static_cast<std::size_t>(curPos_));
    wide_.erase(static_cast<std::size_t>(curPos_));
    anchor_ = curPos_;
    return true;
}

}  // namespace nivra
