/*
 * Stands in for a terminal with a grid of cells and a queue of input events. Present copies a
 * frame into the grid, and the text and attribute readers take it back out through Cell. The Push
 * methods append events that Read hands out in order; a resize event changes the grid only at that
 * moment, and blanks it until the next Present.
 */
#include "tui/term/HeadlessTerminal.h"

#include <algorithm>

#include "platform/CodePage866.h"
#include "platform/CodePages.h"
#include "tui/term/PcKeyMap.h"

namespace nivra {

// Sizes below 1 become 1, so the grid has at least one cell.
HeadlessTerminal::HeadlessTerminal(int cols, int rows, ColorSupport colors)
    : cols_(std::max(cols, 1)), rows_(std::max(rows, 1)), colors_(colors) {
    screen_.assign(static_cast<size_t>(cols_) * rows_, TScreenCell{});
}

void HeadlessTerminal::Resize(int cols, int rows) {
    cols_ = std::max(cols, 1);
    rows_ = std::max(rows, 1);
    screen_.assign(static_cast<size_t>(cols_) * rows_, TScreenCell{});
}

void HeadlessTerminal::Present(const TScreenCell* cells, int cols, int rows, int cursorX, int cursorY,
                               CursorShape cursor) {
    ++presents_;
    if (cells != nullptr) {
        // Only the overlap is copied, and each side keeps its own row length: with a 100-column
        // frame on an 80-column grid, row 2 is read from cell 200 and written at cell 160. Grid
        // cells beyond the frame keep what they had.
        const int w = std::min(cols, cols_);
        const int h = std::min(rows, rows_);
        for (int y = 0; y < h; ++y)
            std::copy_n(cells + static_cast<size_t>(y) * cols, w,
                        screen_.begin() + static_cast<size_t>(y) * cols_);
    }
    cursorX_ = cursorX;
    cursorY_ = cursorY;
    cursor_ = cursor;
}

bool HeadlessTerminal::Read(TermInput& in, int /*timeoutMs*/) {
    // The hook runs at most once per call, so one that pushes nothing leads to false and not to an
    // endless loop.
    if (queue_.empty() && onEmpty_) onEmpty_();
    if (queue_.empty()) {
        in = TermInput{};
        return false;
    }
    in = queue_.front();
    queue_.pop_front();
    // Done before returning, so that Columns() and Rows() already give the new size when the
    // caller handles the event.
    if (in.kind == TermInput::Kind::Resize) Resize(in.x, in.y);
    return true;
}

void HeadlessTerminal::Suspend() {
    suspended_ = true;
    ++suspends_;
}

void HeadlessTerminal::Resume() { suspended_ = false; }

void HeadlessTerminal::PushKey(uint16_t keyCode, uint8_t shiftState) {
    TermInput in;
    in.kind = TermInput::Kind::Key;
    in.keyCode = keyCode;
    in.shiftState = shiftState;
    queue_.push_back(in);
}

void HeadlessTerminal::PushWide(char32_t cp) {
    TermInput in;
    in.kind = TermInput::Kind::Key;
    in.wide = cp;
    queue_.push_back(in);
}

void HeadlessTerminal::PushMouse(TermInput::MouseAction action, int x, int y, uint8_t buttons,
                                 bool doubleClick, uint8_t shiftState) {
    TermInput in;
    in.kind = TermInput::Kind::Mouse;
    in.mouseAction = action;
    in.x = x;
    in.y = y;
    in.buttons = buttons;
    in.doubleClick = doubleClick;
    in.shiftState = shiftState;
    queue_.push_back(in);
}

void HeadlessTerminal::PushText(const std::string& cp866) {
    for (char c : cp866) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        const PcKeyCode k = MapCharKey(static_cast<uint8_t>(c), 0);
        PushKey(k.keyCode, k.shiftState);
    }
}

void HeadlessTerminal::PushClick(int x, int y, uint8_t button) {
    PushMouse(TermInput::MouseAction::Down, x, y, button);
    // The buttons are those still held after the event, hence 0 on release.
    PushMouse(TermInput::MouseAction::Up, x, y, 0);
}

void HeadlessTerminal::PushResize(int cols, int rows) {
    TermInput in;
    in.kind = TermInput::Kind::Resize;
    in.x = cols;
    in.y = rows;
    queue_.push_back(in);
}

// A reference into the grid is good only until the next resize reassigns it; positions outside
// share one blank cell.
const TScreenCell& HeadlessTerminal::Cell(int x, int y) const {
    static const TScreenCell kOutside{};
    if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return kOutside;
    return screen_[static_cast<size_t>(y) * cols_ + x];
}

std::string HeadlessTerminal::Text(int x, int y, int len) const {
    std::string out;
    if (y < 0 || y >= rows_) return out;
    // Both ends are clipped, so the result can be shorter than `len`: x = -2 with len = 5 gives
    // columns 0 to 2.
    for (int i = std::max(x, 0); i < std::min(x + len, cols_); ++i) out += static_cast<char>(Cell(i, y).ch);
    return out;
}

std::string HeadlessTerminal::RowUtf8(int y) const {
    std::string out;
    if (y < 0 || y >= rows_) return out;
    for (int x = 0; x < cols_; ++x) {
        const TScreenCell& c = Cell(x, y);
        // As a terminal that draws the character before across both cells.
        if (c.wide == kRightHalf && x > 0 && Cell(x - 1, y).wide != 0) continue;
        AppendUtf8(out, c.wide != 0 ? c.wide : Cp866ToUnicode(c.ch));
    }
    return out;
}

std::vector<std::string> HeadlessTerminal::ScreenText() const {
    std::vector<std::string> rows;
    for (int y = 0; y < rows_; ++y) rows.push_back(RowText(y));
    return rows;
}

std::vector<std::string> HeadlessTerminal::ScreenUtf8() const {
    std::vector<std::string> rows;
    for (int y = 0; y < rows_; ++y) rows.push_back(RowUtf8(y));
    return rows;
}

// Attribute 0x1F gives F for `fg` and 1 otherwise. A row off the screen gives the blank cell's
// digits, where Text gives an empty string.
std::string HeadlessTerminal::RowAttrDigits(int y, bool fg) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int x = 0; x < cols_; ++x) {
        const uint8_t a = Cell(x, y).attr;
        out += kHex[fg ? (a & 0x0F) : (a >> 4)];
    }
    return out;
}

// Rows are searched one at a time, so text that runs on from one row to the next is not found.
bool HeadlessTerminal::Contains(const std::string& text) const {
    for (int y = 0; y < rows_; ++y)
        if (RowText(y).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace nivra
