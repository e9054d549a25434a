#pragma once
// Turns raw mouse reports (KeyDecoder) into the layer's mouse actions: keeps
// which buttons are held, marks the second Down of a double click, and makes
// MouseAction::Auto events while a button stays down and nothing happens.
// Time comes in from the caller (milliseconds on any monotonic clock), so the
// rules can be tested without sleeping.

#include <cstdint>

#include "tui/term/Terminal.h"

namespace nivra {

class MouseCooker {
public:
    static constexpr int64_t kDoubleClickMs = 400;
    static constexpr int64_t kRepeatDelayMs = 400;
    static constexpr int64_t kRepeatRateMs = 100;

    // Cooks one raw report in place; `buttons` becomes the buttons held
    // after the action.
    void Cook(TermInput& in, int64_t nowMs);

    // Milliseconds until the next Auto event is due (0: now), or -1 when no
    // button is held.
    int64_t MsToNextAuto(int64_t nowMs) const;

    // Makes the Auto event when it is due; false otherwise.
    bool Tick(int64_t nowMs, TermInput& out);

private:
    uint8_t held_ = 0;
    int x_ = 0;
    int y_ = 0;
    uint8_t shift_ = 0;
    int64_t nextAuto_ = 0;
    // The last Down that may start a double click.
    bool haveLastDown_ = false;
    uint8_t lastButton_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    int64_t lastDownMs_ = 0;
};

}  // namespace nivra
