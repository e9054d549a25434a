/*
 * Draws a text as the rows LayoutStaticText makes of it, taking it from the virtual GetText so
 * that a derived class can change the words and keep this Draw.
 */
#include "tui/controls/StaticText.h"

#include <vector>

#include "tui/controls/TextLayout.h"

namespace nivra {

TStaticText::TStaticText(const TRect& bounds, std::string aText) : TView(bounds), text(std::move(aText)) {
    growMode |= gfGrowHiX;
}

void TStaticText::Draw() {
    const uint8_t color = MapColor(1);
    const std::vector<std::string> rows = LayoutStaticText(GetText(), size.x, size.y);
    TDrawBuffer b;
    // Covers the full height, not just the rows, and blanks each line first, so a shorter text
    // leaves nothing of the former one on screen.
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(rows.size())) b.MoveStr(0, rows[static_cast<std::size_t>(y)], color);
        WriteLine(0, y, size.x, 1, b);
    }
}

const TPalette* TStaticText::GetPalette() const {
    static const TPalette palette{dcStaticText};
    return &palette;
}

std::string TStaticText::GetText() const { return text; }

void TStaticText::SetText(std::string aText) {
    text = std::move(aText);
    DrawView();
}

}  // namespace nivra
