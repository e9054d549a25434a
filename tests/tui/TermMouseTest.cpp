// Double clicks and auto-repeat, on an injected clock.

#include <gtest/gtest.h>

#include "tui/term/MouseCooker.h"

namespace nivra {
namespace {

using A = TermInput::MouseAction;

// Builds a mouse event as it is before cooking: buttons names the button that this event is about,
// or 0 if the report does not say. Cook then rewrites the event in place.
TermInput Raw(A action, int x, int y, uint8_t buttons) {
    TermInput in;
    in.kind = TermInput::Kind::Mouse;
    in.mouseAction = action;
    in.x = x;
    in.y = y;
    in.buttons = buttons;
    return in;
}

struct Click {
    // Milliseconds on the test's own clock; the release follows 50 ms later.
    int64_t t;
    int x;
    uint8_t button;
    bool expectDouble;
};

// The limit of 400 ms is inclusive and runs from press to press: with the release at 50, a second
// press at 401 is just 351 ms after it, yet is too slow.
TEST(MouseCookerTest, DoubleClickNeedsSameButtonCellAndQuickSecondDown) {
    struct Case {
        const char* what;
        Click first, second;
    } cases[] = {
        {"quick, same cell", {0, 5, mbLeftButton, false}, {300, 5, mbLeftButton, true}},
        {"at the limit", {0, 5, mbLeftButton, false}, {400, 5, mbLeftButton, true}},
        {"too slow", {0, 5, mbLeftButton, false}, {401, 5, mbLeftButton, false}},
        {"other cell", {0, 5, mbLeftButton, false}, {100, 6, mbLeftButton, false}},
        {"other button", {0, 5, mbLeftButton, false}, {100, 5, mbRightButton, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseCooker m;
        for (const Click& k : {c.first, c.second}) {
            TermInput down = Raw(A::Down, k.x, 2, k.button);
            m.Cook(down, k.t);
            EXPECT_EQ(down.doubleClick, k.expectDouble);
            EXPECT_EQ(down.buttons, k.button);
            TermInput up = Raw(A::Up, k.x, 2, k.button);
            m.Cook(up, k.t + 50);
            // The released button goes in, and the set still held comes out.
            EXPECT_EQ(up.buttons, 0);
        }
    }
}

TEST(MouseCookerTest, ThirdQuickClickIsNotAnotherDouble) {
    MouseCooker m;
    bool doubles[3];
    for (int i = 0; i < 3; ++i) {
        TermInput down = Raw(A::Down, 1, 1, mbLeftButton);
        m.Cook(down, i * 100);
        doubles[i] = down.doubleClick;
        TermInput up = Raw(A::Up, 1, 1, 0);
        m.Cook(up, i * 100 + 10);
    }
    EXPECT_FALSE(doubles[0]);
    EXPECT_TRUE(doubles[1]);
    // The third press is also 100 ms after the one before, but a press that completed a double
    // click does not start another.
    EXPECT_FALSE(doubles[2]);
}

TEST(MouseCookerTest, AutoRepeatsWhileHeldAndStopsOnRelease) {
    MouseCooker m;
    TermInput out;
    // -1 means that no repeat is due, as nothing is held.
    EXPECT_EQ(m.MsToNextAuto(0), -1);
    TermInput down = Raw(A::Down, 7, 3, mbLeftButton);
    m.Cook(down, 1000);
    // The first repeat comes 400 ms after the press, later ones 100 ms apart.
    EXPECT_EQ(m.MsToNextAuto(1000), 400);
    EXPECT_FALSE(m.Tick(1399, out));
    ASSERT_TRUE(m.Tick(1400, out));
    EXPECT_EQ(out.mouseAction, A::Auto);
    EXPECT_EQ(out.x, 7);
    EXPECT_EQ(out.y, 3);
    EXPECT_EQ(out.buttons, mbLeftButton);
    EXPECT_EQ(m.MsToNextAuto(1400), 100);
    EXPECT_FALSE(m.Tick(1499, out));
    EXPECT_TRUE(m.Tick(1500, out));

    // A drag moves the repeat's position and pushes the next one back.
    TermInput drag = Raw(A::Move, 9, 3, mbLeftButton);
    m.Cook(drag, 1550);
    EXPECT_EQ(drag.buttons, mbLeftButton);
    // Without the drag the next repeat would be due at 1600; the move at 1550 puts it at 1650.
    EXPECT_FALSE(m.Tick(1600, out));
    ASSERT_TRUE(m.Tick(1650, out));
    EXPECT_EQ(out.x, 9);

    // X10 releases name no button: everything is up.
    TermInput up = Raw(A::Up, 9, 3, 0);
    m.Cook(up, 1700);
    EXPECT_EQ(up.buttons, 0);
    EXPECT_EQ(m.MsToNextAuto(5000), -1);
    EXPECT_FALSE(m.Tick(5000, out));
}

TEST(MouseCookerTest, HeldButtonsAccumulateAndReleaseOneByOne) {
    MouseCooker m;
    TermInput a = Raw(A::Down, 0, 0, mbLeftButton);
    m.Cook(a, 0);
    TermInput b = Raw(A::Down, 0, 0, mbRightButton);
    m.Cook(b, 10);
    // The raw press names the right button alone; Cook adds the left one still held.
    EXPECT_EQ(b.buttons, mbLeftButton | mbRightButton);
    TermInput c = Raw(A::Up, 0, 0, mbLeftButton);
    m.Cook(c, 20);
    EXPECT_EQ(c.buttons, mbRightButton);
    // Wheel turns do not change what is held.
    TermInput w = Raw(A::WheelDown, 0, 0, 0);
    m.Cook(w, 30);
    // The wheel event came in with 0 and is given the held set.
    EXPECT_EQ(w.buttons, mbRightButton);
}

}  // namespace
}  // namespace nivra
