#include "viewer/ProgressText.h"

#include <algorithm>

#include "tui/core/FormatStr.h"

namespace nivra {

namespace {

constexpr char kFilled = static_cast<char>(178);
constexpr char kEmpty = static_cast<char>(176);
constexpr char kCentre = 3;

}  // namespace

std::string ProgressText(uint16_t flags, int32_t current, int32_t total, int barWidth) {
    // 64-bit so that a list of more than 21 MB cannot overflow the product.
    // Clamped: a stale index can hold more than the list it belongs to.
    const int64_t percent = std::clamp<int64_t>(total != 0 ? int64_t{current} * 100 / total : 0, 0, 100);
    if (flags & pfBar) {
        const int w = barWidth > 0 ? barWidth : 0;
        const int64_t filled = percent * w / 100;
        std::string bar(static_cast<std::size_t>(filled), kFilled);
        bar.append(static_cast<std::size_t>(w - filled), kEmpty);
        if (flags & pfNumbers) return FormatStr("%4d %s", {percent, bar});
        return bar;
    }
    if (flags & pfNumbers) {
        if (current < total) return kCentre + FormatStr("%d/%-d", {int64_t{current}, int64_t{total}});
        return kCentre + FormatStr("%d", {int64_t{current}});
    }
    return {};
}

TPoint PopupOrigin(TPoint size, TPoint point, const TRect& bounds) {
    TPoint p = point;
    if (p.x + size.x > bounds.b.x) p.x -= size.x;
    if (p.y + size.y > bounds.b.y) p.y -= size.y;
    if (p.x < bounds.a.x) p.x = bounds.a.x;
    if (p.y < bounds.a.y) p.y = bounds.a.y;
    return p;
}

}  // namespace nivra
