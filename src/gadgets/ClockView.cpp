#include "gadgets/ClockView.h"

#include <array>

#include "tui/core/DrawBuffer.h"

namespace nivra {

TRect TClockView::PlaceFor(int cols) {
    TRect r(cols - 10, 0, cols, 1);
    r.Move(-15, 0);
    r.Grow(2, 0);
    return r;
}

TClockView::TClockView(const TRect& bounds, TimeSource now) : TView(bounds), now_(std::move(now)) {
    if (!now_) now_ = [] { return std::time(nullptr); };
    growMode = gfGrowLoX | gfGrowHiX;
    eventMask = 0;
    shown_ = Format(now_());
}

std::string TClockView::Format(std::time_t t) const {
    std::tm parts{};
    localtime_r(&t, &parts);
    std::array<char, 16> buf{};
    std::strftime(buf.data(), buf.size(), "%H:%M:%S", &parts);
    return buf.data();
}

void TClockView::Draw() {
    TDrawBuffer b;
    const uint8_t color = static_cast<uint8_t>(GetColor(1));
    b.MoveChar(0, ' ', color, size.x);
    const int x = (size.x - static_cast<int>(shown_.size())) / 2;
    b.MoveStr(x > 0 ? x : 0, shown_, color);
    WriteLine(0, 0, size.x, size.y, b);
}

const TPalette* TClockView::GetPalette() const {
    static const TPalette palette{2};
    return &palette;
}

void TClockView::Update() {
    std::string text = Format(now_());
    if (text == shown_) return;
    shown_ = std::move(text);
    DrawView();
}

}  // namespace nivra
