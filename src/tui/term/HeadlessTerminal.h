#pragma once
// A terminal without a screen, for tests: Present() keeps the cells and the
// cursor, Read() hands out a scripted queue of input and never blocks, and
// the screen reads back as text rows and attributes for golden comparisons.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tui/term/Terminal.h"

namespace nivra {

class HeadlessTerminal : public Terminal {
public:
    explicit HeadlessTerminal(int cols = 80, int rows = 25, ColorSupport colors = ColorSupport::Colors16);

    int Columns() const override { return cols_; }
    int Rows() const override { return rows_; }
    ColorSupport Colors() const override { return colors_; }
    void Present(const TScreenCell* cells, int cols, int rows, int cursorX, int cursorY,
                 CursorShape cursor) override;
    // Returns the next queued input at once, whatever the time-out. When the
    // queue is empty the empty-queue hook runs first (it may push more input,
    // or tell the code under test to stop); still empty: false.
    bool Read(TermInput& in, int timeoutMs) override;
    void Suspend() override;
    void Resume() override;
    void Beep() override { ++beeps_; }
    void Stop() override { ++stops_; }
    void RepaintAll() override { ++repaints_; }

    // Script. A resize takes effect when Read() delivers it, as a real
    // terminal's size has changed by the time the program hears of it.
    void PushKey(uint16_t keyCode, uint8_t shiftState = 0);
    // A typed character code page 866 lacks, as the key decoder gives it.
    void PushWide(char32_t cp);
    void PushMouse(TermInput::MouseAction action, int x, int y, uint8_t buttons, bool doubleClick = false,
                   uint8_t shiftState = 0);
    // Typed text (code page 866): one key per character, with the scan
    // codes a real terminal's input would carry.
    void PushText(const std::string& cp866);
    // A left click: Down then Up at one cell.
    void PushClick(int x, int y, uint8_t button = mbLeftButton);
    void PushResize(int cols, int rows);
    void Push(const TermInput& in) { queue_.push_back(in); }
    size_t Pending() const { return queue_.size(); }
    void SetEmptyQueueHook(std::function<void()> hook) { onEmpty_ = std::move(hook); }

    // Screen as last presented (spaces on grey-on-black before the first).
    const TScreenCell& Cell(int x, int y) const;
    uint8_t Attr(int x, int y) const { return Cell(x, y).attr; }
    // `len` cells from (x, y) as cp866 bytes, clipped to the row.
    std::string Text(int x, int y, int len) const;
    std::string RowText(int y) const { return Text(0, y, cols_); }
    // The row as the terminal shows it, characters cp866 lacks included.
    std::string RowUtf8(int y) const;
    std::vector<std::string> ScreenText() const;
    std::vector<std::string> ScreenUtf8() const;
    // One character per cell: the attribute's hex digits, `fg` ? low : high.
    std::string RowAttrDigits(int y, bool fg) const;
    // True when `text` (cp866) appears anywhere on the screen.
    bool Contains(const std::string& text) const;

    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    CursorShape Cursor() const { return cursor_; }
    int PresentCount() const { return presents_; }
    int BeepCount() const { return beeps_; }
    bool Suspended() const { return suspended_; }
    int SuspendCount() const { return suspends_; }
    int StopCount() const { return stops_; }
    int RepaintAllCount() const { return repaints_; }

private:
    void Resize(int cols, int rows);

    int cols_;
    int rows_;
    ColorSupport colors_;
    std::vector<TScreenCell> screen_;
    std::deque<TermInput> queue_;
    std::function<void()> onEmpty_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    CursorShape cursor_ = CursorShape::Hidden;
    int presents_ = 0;
    int beeps_ = 0;
    int suspends_ = 0;
    int stops_ = 0;
    int repaints_ = 0;
    bool suspended_ = false;
};

}  // namespace nivra
