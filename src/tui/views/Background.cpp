/*
 * Fills its whole area with one pattern character, and follows its owner's size because both far
 * edges grow with it.
 */
#include "tui/views/Background.h"

namespace nivra {

TBackground::TBackground(const TRect& bounds, uint8_t aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

const TPalette* TBackground::GetPalette() const {
    static const TPalette palette{1};
    return &palette;
}

void TBackground::Draw() {
    // A zero width still gets a one-cell buffer.
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, pattern, uint8_t(GetColor(1)), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

}  // namespace nivra
