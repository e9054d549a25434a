#pragma once
// Points and rectangles in cell coordinates. A rectangle is its top-left
// corner `a` and its exclusive bottom-right corner `b`, so its width is
// b.x - a.x; an empty rectangle has b.x <= a.x or b.y <= a.y.

#include <algorithm>

namespace nivra {

struct TPoint {
    int x = 0;
    int y = 0;

    TPoint& operator+=(const TPoint& p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    TPoint& operator-=(const TPoint& p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    friend TPoint operator+(TPoint p, const TPoint& q) { return p += q; }
    friend TPoint operator-(TPoint p, const TPoint& q) { return p -= q; }
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    TPoint a;
    TPoint b;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p, TPoint q) : a(p), b(q) {}

    // Moves both corners by (dx, dy).
    TRect& Move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Moves the left/top edges by -d and the right/bottom by +d.
    TRect& Grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Keeps the common part; disjoint rectangles give an empty one.
    TRect& Intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        return *this;
    }
    // Smallest rectangle holding both.
    TRect& Union(const TRect& r) {
        a.x = std::min(a.x, r.a.x);
        a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x);
        b.y = std::max(b.y, r.b.y);
        return *this;
    }
    bool Contains(const TPoint& p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool Empty() const { return a.x >= b.x || a.y >= b.y; }
    int Width() const { return b.x - a.x; }
    int Height() const { return b.y - a.y; }
    bool operator==(const TRect&) const = default;
};

}  // namespace nivra
