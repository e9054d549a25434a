#include "tui/term/MouseCooker.h"

#include <algorithm>

namespace nivra {

void MouseCooker::Cook(TermInput& in, int64_t nowMs) {
    using A = TermInput::MouseAction;
    x_ = in.x;
    y_ = in.y;
    shift_ = in.shiftState;
    switch (in.mouseAction) {
        case A::Down: {
            in.doubleClick = haveLastDown_ && lastButton_ == in.buttons && lastX_ == in.x && lastY_ == in.y &&
                             nowMs - lastDownMs_ <= kDoubleClickMs;
            // A third click starts afresh instead of making another double.
            haveLastDown_ = !in.doubleClick;
            lastButton_ = in.buttons;
            lastX_ = in.x;
            lastY_ = in.y;
            lastDownMs_ = nowMs;
            held_ |= in.buttons;
            nextAuto_ = nowMs + kRepeatDelayMs;
            break;
        }
        case A::Up:
            // X10 does not say which button went up: then all are up.
            held_ = in.buttons != 0 ? static_cast<uint8_t>(held_ & ~in.buttons) : 0;
            break;
        case A::Move:
            // A drag report names its button even if its Down was lost.
            if (in.buttons != 0)
                held_ |= in.buttons;
            else if (held_ != 0)
                held_ = 0;  // motion without buttons: they are up
            nextAuto_ = std::max(nextAuto_, nowMs + kRepeatRateMs);
            break;
        default:
            break;
    }
    in.buttons = held_;
}

int64_t MouseCooker::MsToNextAuto(int64_t nowMs) const {
    if (held_ == 0) return -1;
    return std::max<int64_t>(0, nextAuto_ - nowMs);
}

bool MouseCooker::Tick(int64_t nowMs, TermInput& out) {
    if (held_ == 0 || nowMs < nextAuto_) return false;
    out = TermInput{};
    out.kind = TermInput::Kind::Mouse;
    out.mouseAction = TermInput::MouseAction::Auto;
    out.x = x_;
    out.y = y_;
    out.buttons = held_;
    out.shiftState = shift_;
    nextAuto_ = nowMs + kRepeatRateMs;
    return true;
}

}  // namespace nivra
