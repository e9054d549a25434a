#pragma once
// TScrollBar: a one-cell-wide bar with arrows at both ends and a thumb.
// Value runs minVal..maxVal; the page step moves by a click on the page
// area, the arrow step by a click on an arrow. Each change of the value is
// broadcast to the owner as cmScrollBarChanged (info: the bar); a press
// first broadcasts cmScrollBarClicked. With ofPostProcess the bar handles
// the cursor keys that its owner's focused view left alone (vertical:
// Up/Down/PgUp/PgDn/Ctrl+PgUp/Ctrl+PgDn; horizontal: Left/Right,
// Ctrl+Left/Ctrl+Right by a page, Home/End).
//
// Values are 32-bit here; list viewers with more than 32767 items scale
// what they show onto the bar themselves (see TListViewer).
//
// Colours: 1 page area, 2 arrows, 3 thumb.

#include "tui/views/View.h"

namespace nivra {

enum ScrollPart : int {
    sbLeftArrow = 0,
    sbRightArrow = 1,
    sbPageLeft = 2,
    sbPageRight = 3,
    sbUpArrow = 4,
    sbDownArrow = 5,
    sbPageUp = 6,
    sbPageDown = 7,
    sbIndicator = 8,
};

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    // Clamps and broadcasts cmScrollBarChanged only when something changed.
    void SetParams(int32_t aValue, int32_t aMin, int32_t aMax, int32_t aPgStep, int32_t aArStep);
    void SetValue(int32_t aValue);
    void SetRange(int32_t aMin, int32_t aMax);
    void SetStep(int32_t aPgStep, int32_t aArStep);
    // Called after a change of value; broadcasts cmScrollBarChanged.
    virtual void ScrollDraw();
    // The step for a part: -arStep, +arStep, -pgStep, +pgStep.
    virtual int32_t ScrollStep(int part) const;

    // How the change being broadcast came about: the arrow and page steps
    // the user took (signed, one of them non-zero), or both 0 for a jump
    // (thumb, Home/End, SetValue from the program). An owner that scales a
    // larger range onto the bar moves by exact steps from these.
    struct TStepTaken {
        int32_t arrows = 0;
        int32_t pages = 0;
    };
    TStepTaken StepTaken() const { return stepTaken_; }

    bool IsVertical() const { return size.x == 1; }
    int32_t value = 0;
    int32_t minVal = 0;
    int32_t maxVal = 0;
    int32_t pgStep = 1;
    int32_t arStep = 1;

private:
    void Step(int part, int32_t count);  // count steps of an arrow or page part
    TStepTaken stepTaken_;
    int Length() const;    // cells between the arrows
    int ThumbPos() const;  // 1-based cell of the thumb
    int PartAt(TPoint local) const;
    void HandleMouse(TEvent& event);
    bool HandleKey(TEvent& event);
};

// Shows a scrolling view's bars while it is active and visible, and hides
// them otherwise: the bars follow the window, not the focus, so Tab to a
// button does not take a dialog's list bars away. Null bars are skipped.
void FollowWindowState(const TView& view, TScrollBar* hBar, TScrollBar* vBar);

}  // namespace nivra
