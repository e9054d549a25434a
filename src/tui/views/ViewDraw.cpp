/*
 * Paints views into the cells of the active screen and resolves their colour numbers. WriteChar
 * and WriteStr map a colour and hand a temporary buffer to WriteLine; WriteLine and WriteBuf take
 * finished attributes, work out one clip rectangle in the view's own coordinates and go through
 * PutCells row by row. PutCells alone converts to screen coordinates and applies the screen's
 * edges.
 */
#include <algorithm>

#include "tui/views/Group.h"
#include "tui/views/Screen.h"
#include "tui/views/View.h"

namespace nivra {

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', uint8_t(GetColor(1)), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

void TView::DrawView() {
    if (Exposed()) TScreen::Invalidate();
}

const TPalette* TView::GetPalette() const { return nullptr; }

uint8_t TView::MapColor(uint8_t color) const {
    if (color == 0) return kErrorAttr;
    for (const TView* v = this; v != nullptr; v = v->owner) {
        const TPalette* p = v->GetPalette();
        if (p == nullptr || p->Size() == 0) continue;
        // Valid numbers run from 1 to Size(): with eight entries, 8 is looked up and 9 gives
        // kErrorAttr. The result is the input for the next owner's palette.
        if (color > p->Size()) return kErrorAttr;
        color = (*p)[color];
        if (color == 0) return kErrorAttr;
    }
    return color;
}

uint16_t TView::GetColor(uint16_t color) const {
    uint16_t result = MapColor(uint8_t(color & 0xFF));
    // An empty high byte stays zero; mapping it would put kErrorAttr there.
    if (color >> 8) result = uint16_t(result | (MapColor(uint8_t(color >> 8)) << 8));
    return result;
}

TRect TView::GetClipRect() const {
    TRect clip = GetExtent();
    TPoint offset = origin;
    for (const TGroup* g = owner; g != nullptr; g = g->owner) {
        TRect ext = g->GetExtent();
        // offset is this view's origin seen from g, so the owner's extent is shifted into local
        // coordinates: a view at (5,3) in a 20 by 10 owner gets (-5,-3) to (15,7).
        ext.Move(-offset.x, -offset.y);
        clip.Intersect(ext);
        offset += g->origin;
    }
    return clip;
}

namespace {

// Writes `count` cells of row `y` (local), starting at local x, taking cell
// i from src[i]; clipped to `clip` (local) and the screen.
void PutCells(const TView& v, const TRect& clip, int x, int y, const TScreenCell* src, int count) {
    TScreen* s = TScreen::Active();
    if (s == nullptr || y < clip.a.y || y >= clip.b.y) return;
    TPoint g = v.MakeGlobal({x, y});
    if (g.y < 0 || g.y >= s->Rows()) return;
    int from = std::max({0, clip.a.x - x, -g.x});
    int to = std::min({count, clip.b.x - x, s->Columns() - g.x});
    TScreenCell* row = s->Row(g.y);
    for (int i = from; i < to; ++i) row[g.x + i] = src[i];
}

}  // namespace

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
    if (!Exposed() || w <= 0) return;
    TRect clip = GetClipRect();
    for (int r = 0; r < h; ++r) {
        int start = r * w;
        // Stops at the first row the buffer cannot fill: with w 10 and 25 cells, rows 0 and 1 are
        // written.
        if (start + w > buf.Width()) break;
        PutCells(*this, clip, x, y + r, buf.Data() + start, w);
    }
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
    if (!Exposed() || w <= 0) return;
    TRect clip = GetClipRect();
    w = std::min(w, buf.Width());
    for (int r = 0; r < h; ++r) PutCells(*this, clip, x, y + r, buf.Data(), w);
}

void TView::WriteChar(int x, int y, uint8_t ch, uint8_t color, int count) {
    if (count <= 0) return;
    TDrawBuffer b(std::min(count, kMaxViewWidth));
    b.MoveChar(0, ch, MapColor(color), count);
    WriteLine(x, y, b.Width(), 1, b);
}

void TView::WriteStr(int x, int y, std::string_view str, uint8_t color) {
    if (str.empty()) return;
    TDrawBuffer b(std::min(int(str.size()), kMaxViewWidth));
    b.MoveStr(0, str, MapColor(color));
    WriteLine(x, y, b.Width(), 1, b);
}

}  // namespace nivra
