/*
 * Stores the cells row by row in one array, never smaller than one by one, and keeps the pointer
 * to the active screen.
 */
#include "tui/views/Screen.h"

#include <algorithm>

namespace nivra {

namespace {
TScreen* activeScreen = nullptr;
}

TScreen::TScreen(int cols, int rows) : cols_(std::max(cols, 1)), rows_(std::max(rows, 1)) {
    cells_.resize(size_t(cols_) * size_t(rows_));
}

void TScreen::Resize(int cols, int rows) {
    cols_ = std::max(cols, 1);
    rows_ = std::max(rows, 1);
    // Old contents are dropped, since a cell's index depends on the width.
    cells_.assign(size_t(cols_) * size_t(rows_), TScreenCell{});
    Invalidate();
}

void TScreen::Clear(uint8_t attr) { std::fill(cells_.begin(), cells_.end(), TScreenCell{' ', attr}); }

TScreen* TScreen::Active() { return activeScreen; }
void TScreen::SetActive(TScreen* screen) { activeScreen = screen; }

}  // namespace nivra
