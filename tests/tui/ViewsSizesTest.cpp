// Clipping: views never write outside their owners or the screen, and a
// sweep of tiny screens runs menus, windows, lists and arrangements without
// a fault (the sanitizers watch every write).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ViewsFixture.h"
#include "tui/views/ListViewer.h"
#include "tui/views/Screen.h"
#include "tui/views/ScrollBar.h"
#include "tui/views/Window.h"

namespace nivra {
namespace {

using Action = TermInput::MouseAction;

// Draw asks for the view's full extent and does no clipping itself, so a cell left untouched was
// kept out by the view code under test.
class Filler : public TView {
public:
    explicit Filler(const TRect& r) : TView(r) {}
    void Draw() override {
        TDrawBuffer b;
        b.MoveChar(0, 'X', 0x1F, size.x);
        WriteLine(0, 0, size.x, size.y, b);
    }
};

TEST(ClipTest, ViewsWriteOnlyInsideEveryOwner) {
    TScreen screen(12, 8);
    // Declared after the screen, so it is destroyed first and never outlives what it refers to.
    ScopedScreen active(screen);
    screen.Clear();
    TGroup outer(TRect(-2, 1, 9, 7));  // hangs off the left edge
    TGroup* inner = outer.Insert(std::make_unique<TGroup>(TRect(4, 1, 8, 4)));
    // From -3 to 20 the filler overshoots the inner group on all four sides, and the 12 x 8 screen
    // as well.
    inner->Insert(std::make_unique<Filler>(TRect(-3, -3, 20, 20)));
    outer.Draw();
    // The filler shows exactly in the inner group's cells: screen columns
    // 2..5, rows 2..4.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // Origins add up through the owners: columns start at -2 + 4 = 2 and end before -2 + 8
            // = 6, rows start at 1 + 1 = 2 and end before 1 + 4 = 5.
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
            EXPECT_EQ(screen.At(x, y).ch, inside ? 'X' : ' ') << x << "," << y;
        }
}

// Makes each text from the item number when asked, so a range of 100000 needs no stored items.
class NumberList : public TListViewer {
public:
    NumberList(const TRect& r, TScrollBar* bar) : TListViewer(r, 2, nullptr, bar) {}
    std::string GetText(int32_t item, int) const override { return std::to_string(item); }
};

TEST(TinyScreenTest, EverythingRunsOnTinyScreens) {
    // Either side may be down to a single cell; at 80 x 1 the menu bar's row leaves none for the
    // desktop.
    const TPoint sizes[] = {{20, 6}, {12, 5}, {8, 3}, {3, 2}, {1, 1}, {80, 1}, {1, 25}, {2, 40}};
    for (TPoint s : sizes) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        auto t = std::make_unique<HeadlessTerminal>(s.x, s.y);
        HeadlessTerminal* term = t.get();
        test::MenuApp app(std::move(t));
        app.SetEndWhenInputEnds(true);
        auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 12), "A long title for a tiny screen", 1);
        w->options |= ofTileable;
        // The window owns the bar; the raw pointer stays good after the move below, which hands
        // over the window without relocating it.
        TScrollBar* bar = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
        w->StandardScrollBar(sbHorizontal);
        auto* list = w->Insert(std::make_unique<NumberList>(TRect(1, 1, 29, 11), bar));
        list->SetRange(100000);
        app.InsertWindow(std::move(w));
        // Larger than every size in the table and starting above and left of the desktop.
        auto big = std::make_unique<TWindow>(TRect(-5, -5, 200, 100), "Big", 2);
        big->options |= ofTileable;
        app.InsertWindow(std::move(big));

        term->PushKey(kbAltF);
        term->PushKey(kbDown);
        term->PushKey(kbEsc);
        // Only one pending event is kept, so each command needs its own RunOnce before the next
        // PutEvent. It also goes ahead of the menu keys queued above. The cmNext between the zooms
        // aims the second at the other window instead of undoing the first.
        for (uint16_t cmd : {cmTile, cmCascade, cmZoom, cmNext, cmZoom}) {
            app.PutEvent(TEvent::Command(cmd));
            app.RunOnce();
        }
        term->PushKey(kbAlt1);
        term->PushKey(kbCtrlPgDn);
        term->PushKey(kbPgUp);
        term->PushMouse(Action::Down, 0, 0, mbLeftButton);
        term->PushMouse(Action::Up, 0, 0, 0);
        term->PushMouse(Action::Down, s.x - 1, s.y - 1, mbLeftButton);
        // Row 50 lies below every size tried and the release is at negative coordinates, so the
        // drag leaves the screen on opposite sides.
        term->PushMouse(Action::Move, 50, 50, mbLeftButton);
        term->PushMouse(Action::Up, -3, -3, 0);
        term->PushMouse(Action::WheelDown, s.x / 2, s.y / 2, 0);
        // The max keeps both sides at 1 or more: 20 x 6 becomes 10 x 5, while 1 x 1 stays as it
        // is.
        term->PushResize(std::max(1, s.x / 2), std::max(1, s.y - 1));
        term->PushResize(s.x, s.y);
        app.Run();
        // A second run, because a pending command would otherwise overtake the input above.
        // Shift+Right resizes, Down moves and Enter keeps the result.
        app.PutEvent(TEvent::Command(cmResize));
        term->PushKey(kbRight, kbLeftShift);
        term->PushKey(kbDown);
        term->PushKey(kbEnter);
        app.Run();
        app.Flush();
        // The row is as wide as the terminal was at first, so the resize back took effect.
        EXPECT_EQ(int(term->RowText(0).size()), s.x);
        EXPECT_GT(term->PresentCount(), 0);
    }
}

}  // namespace
}  // namespace nivra

namespace nivra {
namespace {

// A fixed-seed storm of keys, clicks, drags and resizes over windows,
// lists and menus: whatever the order, no write goes astray and nothing is
// used after it was destroyed.
TEST(TinyScreenTest, EventStormDoesNotFault) {
    auto t = std::make_unique<HeadlessTerminal>(40, 12);
    HeadlessTerminal* term = t.get();
    test::MenuApp app(std::move(t));
    app.SetEndWhenInputEnds(true);
    for (int i = 0; i < 4; ++i) {
        auto w = std::make_unique<TWindow>(TRect(i * 3, i, i * 3 + 25, i + 9), "Storm", int16_t(i + 1));
        w->options |= ofTileable;
        TScrollBar* bar = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
        auto* list = w->Insert(std::make_unique<NumberList>(TRect(1, 1, 24, 8), bar));
        // The first list is empty and the others hold 40000, 80000 and 120000 items, beyond what
        // 16 bits can count.
        list->SetRange(i == 0 ? 0 : 40000 * i);
        app.InsertWindow(std::move(w));
    }
    const uint16_t keys[] = {kbUp,    kbDown, kbPgUp,  kbPgDn, kbTab,  kbShiftTab, kbAltF, kbAltW, kbEsc,
                             kbEnter, kbLeft, kbRight, kbAlt2, kbAlt3, kbF3,       'o',    't',    'c'};
    const uint16_t commands[] = {cmTile, cmCascade, cmZoom, cmNext, cmPrev, cmResize, cmClose, cmMenu};
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps by definition, so the product may overflow. The upper half is used
    // because the low bits of such a generator repeat quickly. n must not be 0.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < 20; ++i) {
            switch (next(5)) {
                case 0:
                    term->PushKey(keys[next(std::size(keys))]);
                    break;
                case 1:
                    // Columns run from -2 to 41 and rows from -2 to 13, so some clicks miss even
                    // the starting 40 x 12 screen.
                    term->PushClick(int(next(44)) - 2, int(next(16)) - 2);
                    break;
                case 2:
                    term->PushMouse(Action::Down, int(next(40)), int(next(12)), mbLeftButton);
                    term->PushMouse(Action::Move, int(next(60)) - 10, int(next(20)) - 4, mbLeftButton);
                    term->PushMouse(Action::Auto, int(next(60)) - 10, int(next(20)) - 4, mbLeftButton);
                    term->PushMouse(Action::Up, int(next(40)), int(next(12)), 0);
                    break;
                case 3:
                    // The + 1 rules out a zero side: 1 to 60 columns, 1 to 20 rows.
                    term->PushResize(int(next(60)) + 1, int(next(20)) + 1);
                    break;
                default:
                    term->PushMouse(next(2) ? Action::WheelUp : Action::WheelDown, int(next(40)),
                                    int(next(12)), 0);
            }
        }
        // Being the pending event, the command is handled before the round's queued input, so
        // after cmResize the storm itself feeds the move and resize mode.
        app.PutEvent(TEvent::Command(commands[next(std::size(commands))]));
        app.Run();
    }
    app.Flush();
    // Nothing about the final picture is checked; getting here without a fault is the result.
    SUCCEED();
}

}  // namespace
}  // namespace nivra
