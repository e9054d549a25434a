/*
 * Supplies the local time as the gadget's text, read from a replaceable time source that is also
 * handed on to clones.
 */
#include "gadgets/ClockView.h"

#include <array>

namespace nivra {

TRect TClockView::PlaceFor(int cols) {
    // With 80 columns this gives 70..80, moved to 55..65 and widened to 53..67.
    TRect r(cols - 10, 0, cols, 1);
    r.Move(-15, 0);
    r.Grow(2, 0);
    return r;
}

TClockView::TClockView(const TRect& bounds, TimeSource now) : TGadgetView(bounds), now_(std::move(now)) {
    // The source must be set before Refresh, which calls it through Sample.
    if (!now_) now_ = [] { return std::time(nullptr); };
    Refresh();
}

std::unique_ptr<TGadgetView> TClockView::Clone(const TRect& bounds) const {
    return std::make_unique<TClockView>(bounds, now_);
}

std::string TClockView::Sample() {
    const std::time_t t = now_();
    std::tm parts{};
    localtime_r(&t, &parts);
    std::array<char, 16> buf{};
    std::strftime(buf.data(), buf.size(), "%H:%M:%S", &parts);
    return buf.data();
}

}  // namespace nivra
