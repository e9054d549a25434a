#pragma once
// TScreen: the back buffer the view tree paints into, with the cursor the
// focused view asks for. The program owns one and makes it active; views
// write into the active screen (nothing happens when none is active, so a
// view can be exercised without a screen). ScopedScreen activates another
// one for a while (tests painting a lone view).

#include <vector>

#include "tui/core/Geometry.h"
#include "tui/term/Terminal.h"

namespace nivra {

class TScreen {
public:
    TScreen(int cols, int rows);

    void Resize(int cols, int rows);
    void Clear(uint8_t attr = 0x07);
    int Columns() const { return cols_; }
    int Rows() const { return rows_; }
    TRect Extent() const { return TRect(0, 0, cols_, rows_); }
    TScreenCell* Row(int y) { return &cells_[size_t(y) * size_t(cols_)]; }
    const TScreenCell& At(int x, int y) const { return cells_[size_t(y) * size_t(cols_) + size_t(x)]; }
    TScreenCell& At(int x, int y) { return cells_[size_t(y) * size_t(cols_) + size_t(x)]; }
    const TScreenCell* Data() const { return cells_.data(); }

    TPoint cursorPos;
    CursorShape cursorShape = CursorShape::Hidden;

    static TScreen* Active();
    static void SetActive(TScreen* screen);
    // Set by every view that asks for a repaint; the program paints and
    // clears it once per turn.
    static void Invalidate() { invalid_ = true; }
    static bool IsInvalid() { return invalid_; }
    static void Validate() { invalid_ = false; }

private:
    int cols_;
    int rows_;
    std::vector<TScreenCell> cells_;
    static inline bool invalid_ = true;
};

class ScopedScreen {
public:
    explicit ScopedScreen(TScreen& s) : previous_(TScreen::Active()) { TScreen::SetActive(&s); }
    ~ScopedScreen() { TScreen::SetActive(previous_); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    TScreen* previous_;
};

}  // namespace nivra
