#include "tui/views/Desktop.h"

#include <cmath>
#include <vector>

#include "tui/views/Background.h"

namespace nivra {

uint8_t TDesktop::defaultBkgrnd = 0xB0;  // ░

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = Insert(std::make_unique<TBackground>(GetExtent(), defaultBkgrnd));
}

void TDesktop::TileError() {}

namespace {

bool Tileable(const TView* v) { return (v->options & ofTileable) && (v->state & sfVisible); }

// Tileable windows front to back: the front window gets the first place.
std::vector<TView*> TileableViews(const TGroup& g) {
    std::vector<TView*> out;
    const auto& subs = g.Subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (Tileable(it->get())) out.push_back(it->get());
    return out;
}

// The most nearly square grid for n windows: columns x rows, rows >= cols.
void Grid(int n, int& cols, int& rows) {
    cols = int(std::sqrt(double(n)));
    if (cols * cols < n) ++cols;
    rows = (n + cols - 1) / cols;
    if (cols > 0 && (cols - 1) * rows >= n) --cols;
}

// Start of cell i of `parts` equal parts of `len` cells from `from`.
int Split(int from, int len, int parts, int i) { return from + int(int64_t(len) * i / parts); }

}  // namespace

TRect TileRect(const TRect& r, int n, int index) {
    if (n <= 0) return r;
    int cols, rows;
    Grid(n, cols, rows);
    // Columns are filled top to bottom; the leftmost columns take one row
    // fewer when n does not fill the grid.
    int shortCols = cols * rows - n;  // columns with rows - 1 windows
    int col = 0, row = index;
    for (; col < cols; ++col) {
        int inCol = col < shortCols ? rows - 1 : rows;
        if (row < inCol) break;
        row -= inCol;
    }
    int inCol = col < shortCols ? rows - 1 : rows;
    return TRect(Split(r.a.x, r.Width(), cols, col), Split(r.a.y, r.Height(), inCol, row),
                 Split(r.a.x, r.Width(), cols, col + 1), Split(r.a.y, r.Height(), inCol, row + 1));
}

TRect CascadeRect(const TRect& r, int n, int index) {
    // The backmost window (index n - 1) starts at the corner; each one in
    // front of it moves one cell right and down.
    int step = n - 1 - index;
    return TRect(r.a.x + step, r.a.y + step, r.b.x, r.b.y);
}

void TDesktop::Tile(const TRect& r) {
    std::vector<TView*> views = TileableViews(*this);
    if (views.empty()) {
        TileError();
        return;
    }
    int n = int(views.size());
    for (int i = 0; i < n; ++i) views[size_t(i)]->Locate(TileRect(r, n, i));
}

void TDesktop::Cascade(const TRect& r) {
    std::vector<TView*> views = TileableViews(*this);
    if (views.empty()) {
        TileError();
        return;
    }
    int n = int(views.size());
    TPoint min, max;
    views.front()->SizeLimits(min, max);
    // Too many windows for the room: the offsets would push the front one
    // below its minimum size, so only as many steps as fit are used.
    int fit = std::min(r.Width() - min.x, r.Height() - min.y) + 1;
    if (fit < 1) {
        TileError();
        return;
    }
    for (int i = 0; i < n; ++i) {
        int m = std::min(n, fit);
        int idx = i < m ? i : m - 1;
        views[size_t(i)]->Locate(CascadeRect(r, m, idx));
    }
}

void TDesktop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmNext: {
            // The backmost selectable window comes to the front, so repeated
            // cmNext visits every window in turn.
            for (const auto& p : Subviews())
                if (p.get() != background && (p->options & ofSelectable) && (p->state & sfVisible) &&
                    p.get() != Current()) {
                    if (Valid(cmReleasedFocus)) p->Select();
                    break;
                }
            ClearEvent(event);
            break;
        }
        case cmPrev:
            if (Current() != nullptr && Valid(cmReleasedFocus)) {
                TView* cur = Current();
                MoveInFrontOf(cur, background);
                // The window now in front takes the focus.
                TView* front = First();
                if (front != nullptr && front != background && (front->options & ofSelectable))
                    front->Select();
            }
            ClearEvent(event);
            break;
        default:
            break;
    }
}

}  // namespace nivra
