#include "tui/controls/InputEdit.h"

#include <algorithm>

namespace nivra {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int TInputEdit::Clamp(int pos) const { return std::clamp(pos, 0, static_cast<int>(text_.size())); }

void TInputEdit::SetText(std::string_view text) {
    text_.assign(text.substr(0, static_cast<std::size_t>(maxLen_)));
    curPos_ = anchor_ = static_cast<int>(text_.size());
}

void TInputEdit::MoveTo(int pos, bool extend) {
    curPos_ = Clamp(pos);
    if (!extend) anchor_ = curPos_;
}

void TInputEdit::SelectAll() {
    anchor_ = 0;
    curPos_ = static_cast<int>(text_.size());
}

int TInputEdit::WordLeft(int pos) const {
    pos = Clamp(pos);
    while (pos > 0 && IsBlank(text_[static_cast<std::size_t>(pos - 1)])) --pos;
    while (pos > 0 && !IsBlank(text_[static_cast<std::size_t>(pos - 1)])) --pos;
    return pos;
}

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
    std::size_t replace = overwrite && !hadSelection ? std::min(s.size(), text_.size() - cur) : 0;
    std::size_t room = static_cast<std::size_t>(maxLen_) - (text_.size() - replace);
    std::size_t n = std::min(s.size(), room);
    if (n == 0) return hadSelection;
    replace = std::min(replace, n);
    text_.replace(cur, replace, s.substr(0, n));
    curPos_ = anchor_ = curPos_ + static_cast<int>(n);
    return true;
}

bool TInputEdit::DeleteSelection() {
    if (!HasSelection()) return false;
    const int start = SelStart();
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelEnd() - start));
    curPos_ = anchor_ = start;
    return true;
}

bool TInputEdit::Backspace() {
    if (DeleteSelection()) return true;
    if (curPos_ == 0) return false;
    text_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
    curPos_ = anchor_ = curPos_ - 1;
    return true;
}

bool TInputEdit::Delete() {
    if (DeleteSelection()) return true;
    if (curPos_ >= static_cast<int>(text_.size())) return false;
    text_.erase(static_cast<std::size_t>(curPos_), 1);
    return true;
}

bool TInputEdit::DeleteToEnd() {
    if (curPos_ >= static_cast<int>(text_.size())) return false;
    text_.erase(static_cast<std::size_t>(curPos_));
    anchor_ = curPos_;
    return true;
}

}  // namespace nivra
