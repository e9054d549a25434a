/*
 * Turns presses, wheel turns and keys into changes of the bar's value. Arrow and page moves go
 * through Step, which records them for StepTaken; thumb drags and jumps to an end call SetValue
 * directly and leave that record at zero. A press is followed in a nested loop that pulls events
 * through MouseEvent until the button is released or no event source exists.
 */
#include <algorithm>
#include <cstdint>

#include "tui/core/Keys.h"
#include "tui/views/Group.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

namespace {

// Moves by a step without leaving the range; int64 so big steps at the
// ends of a 32-bit range cannot overflow.
int32_t Stepped(int32_t value, int32_t step, int32_t lo, int32_t hi) {
    return int32_t(std::clamp<int64_t>(int64_t(value) + step, lo, hi));
}

}  // namespace

// The owner's handler runs inside SetValue, so stepTaken_ has to be set before that call and reset
// after it; otherwise a later jump would look like a step. It records the steps asked for, not the
// distance moved: at value 98 of 100, a wheel turn with arStep 1 reports 3 arrows though the value
// stops at 100.
void TScrollBar::Step(int part, int32_t count) {
    const bool page = part == sbPageLeft || part == sbPageRight || part == sbPageUp || part == sbPageDown;
    const int32_t sign = (part & 1) ? 1 : -1;
    stepTaken_ = page ? TStepTaken{0, sign * count} : TStepTaken{sign * count, 0};
    SetValue(Stepped(value,
                     int32_t(std::clamp<int64_t>(int64_t(ScrollStep(part)) * count, INT32_MIN, INT32_MAX)),
                     minVal, maxVal));
    stepTaken_ = {};
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown:
            HandleMouse(event);
            break;
        case evMouseWheel:
            Step(event.mouse.wheel == MouseWheel::Up ? (IsVertical() ? sbUpArrow : sbLeftArrow)
                                                     : (IsVertical() ? sbDownArrow : sbRightArrow),
                 3);
            ClearEvent(event);
            break;
        case evKeyDown:
            // A hidden bar leaves keys alone, and a key without a binding stays uncleared for
            // other views.
            if ((state & sfVisible) && HandleKey(event)) ClearEvent(event);
            break;
        default:
            break;
    }
}

void TScrollBar::HandleMouse(TEvent& event) {
    message(owner, evBroadcast, cmScrollBarClicked, this);
    int part = PartAt(MakeLocal(event.mouse.where));
    if (part != sbIndicator) {
        // Arrows and page areas repeat while the button is held over them.
        do {
            // Each step can bring the thumb under the pointer. PartAt then returns sbIndicator and
            // the stepping pauses, so the thumb does not run back and forth around a held button.
            if (PartAt(MakeLocal(event.mouse.where)) == part) Step(part, 1);
        } while (MouseEvent(event, evMouseAuto));
        ClearEvent(event);
        return;
    }
    int len = Length();
    do {
        TPoint m = MakeLocal(event.mouse.where);
        // Dragging beyond either arrow holds the thumb at the nearest end cell.
        int along = std::clamp(IsVertical() ? m.y : m.x, 1, std::max(len, 1));
        // Reverses ThumbPos, rounding to the nearest value: cell 6 of 10 over 0..100 gives (5 *
        // 100 + 4) / 9 = 56, which ThumbPos maps back to cell 6. With one cell or none there is no
        // position to choose, and the divisor would not be positive.
        if (len > 1)
            SetValue(int32_t(minVal +
                             (int64_t(along - 1) * (int64_t(maxVal) - minVal) + (len - 1) / 2) / (len - 1)));
    } while (MouseEvent(event, evMouseMove));
    ClearEvent(event);
}

bool TScrollBar::HandleKey(TEvent& event) {
    struct Binding {
        uint16_t key;
        int part;  // -1: to the minimum, -2: to the maximum
    };
    static constexpr Binding vertical[] = {{kbUp, sbUpArrow},    {kbDown, sbDownArrow}, {kbPgUp, sbPageUp},
                                           {kbPgDn, sbPageDown}, {kbCtrlPgUp, -1},      {kbCtrlPgDn, -2}};
    static constexpr Binding horizontal[] = {{kbLeft, sbLeftArrow},
                                             {kbRight, sbRightArrow},
                                             {kbCtrlLeft, sbPageLeft},
                                             {kbCtrlRight, sbPageRight},
                                             {kbHome, -1},
                                             {kbEnd, -2}};
    const Binding* begin = IsVertical() ? std::begin(vertical) : std::begin(horizontal);
    const Binding* end = IsVertical() ? std::end(vertical) : std::end(horizontal);
    for (const Binding* b = begin; b != end; ++b) {
        if (b->key != event.keyDown.keyCode) continue;
        if (b->part == -1)
            SetValue(minVal);
        else if (b->part == -2)
            SetValue(maxVal);
        else
            Step(b->part, 1);
        // A bound key counts as handled even when the value is already at its limit and nothing
        // moves.
        return true;
    }
    return false;
}

}  // namespace nivra
