/*
 * Draws a text through LayoutStaticText, one buffer line per row of the view, and redraws whenever
 * the text or its wide characters are replaced.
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
    std::vector<TRowOrigin> origins;
    const std::vector<std::string> rows = LayoutStaticText(GetText(), size.x, size.y, &origins);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        // The buffer is reused for each row, so blanking it removes the previous row's text and
        // wide characters, and clears rows below the text.
        b.MoveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(rows.size())) {
            const std::string& row = rows[static_cast<std::size_t>(y)];
            b.MoveStr(0, row, color);
            // Must follow MoveStr, since writing a character into a cell erases its wide one.
            for (const auto& [at, cp] :
                 RowWide(origins[static_cast<std::size_t>(y)], static_cast<int>(row.size()), wide))
                b.PutWide(at, cp);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

const TPalette* TStaticText::GetPalette() const {
    static const TPalette palette{dcStaticText};
    return &palette;
}

std::string TStaticText::GetText() const { return text; }

void TStaticText::SetWide(std::vector<std::pair<int, char32_t>> aWide) {
    wide = std::move(aWide);
    DrawView();
}

void TStaticText::SetText(std::string aText) {
    text = std::move(aText);
    DrawView();
}

}  // namespace nivra
