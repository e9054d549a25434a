// Clipping: views never write outside their owners or the screen, and a
// sweep of tiny screens runs menus, windows, lists and arrangements without
// a fault (the sanitizers watch every write).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "views_fixture.h"
#include "tui/views/ListViewer.h"
#include "tui/views/ScrollBar.h"
#include "tui/views/Screen.h"
#include "tui/views/Window.h"

namespace nivra {
namespace {

using Action = TermInput::MouseAction;

// Draws views into in-memory screens to check clipping and survival at extreme sizes. One test
// nests an oversized filler in two groups and compares every screen cell. The other builds two
// windows and a long list in an app on a headless terminal, then feeds commands, keys, mouse
// events and resizes through the event loop. There the main check is that nothing faults, with
// only a few assertions at the end of each size.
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
    ScopedScreen active(screen);
    screen.Clear();
    TGroup outer(TRect(-2, 1, 9, 7));  // hangs off the left edge
    TGroup* inner = outer.Insert(std::make_unique<TGroup>(TRect(4, 1, 8, 4)));
    // Starts before the inner group's origin and ends far past its corner, so clipping is needed
    // on all four sides.
    inner->Insert(std::make_unique<Filler>(TRect(-3, -3, 20, 20)));
    outer.Draw();
    // The filler shows exactly in the inner group's cells: screen columns
    // 2..5, rows 2..4.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // The inner origin is -2+4=2 across and 1+1=2 down; its 4 by 3 size gives the
            // exclusive ends 6 and 5.
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
            EXPECT_EQ(screen.At(x, y).ch, inside ? 'X' : ' ') << x << "," << y;
        }
}

class NumberList : public TListViewer {
public:
    NumberList(const TRect& r, TScrollBar* bar) : TListViewer(r, 2, nullptr, bar) {}
    std::string GetText(int32_t item, int) const override { return std::to_string(item); }
};

TEST(TinyScreenTest, EverythingRunsOnTinyScreens) {
    const TPoint sizes[] = {{20, 6}, {12, 5}, {8, 3}, {3, 2}, {1, 1}, {80, 1}, {1, 25}, {2, 40}};
    for (TPoint s : sizes) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        auto t = std::make_unique<HeadlessTerminal>(s.x, s.y);
        // Keeps a plain pointer for scripting input, since the app takes ownership of the terminal
        // on the next line.
        HeadlessTerminal* term = t.get();
        test::MenuApp app(std::move(t));
        app.SetEndWhenInputEnds(true);
        auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 12), "A long title for a tiny screen", 1);
        w->options |= ofTileable;
        TScrollBar* bar = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
        w->StandardScrollBar(sbHorizontal);
        auto* list = w->Insert(std::make_unique<NumberList>(TRect(1, 1, 29, 11), bar));
        list->SetRange(100000);
        app.InsertWindow(std::move(w));
        auto big = std::make_unique<TWindow>(TRect(-5, -5, 200, 100), "Big", 2);
        big->options |= ofTileable;
        app.InsertWindow(std::move(big));

        term->PushKey(kbAltF);
        term->PushKey(kbDown);
        term->PushKey(kbEsc);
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
        // Row 50 lies below even the tallest size (40), so the drag leaves every screen; the
        // release at -3,-3 leaves it on the other side.
        term->PushMouse(Action::Move, 50, 50, mbLeftButton);
        term->PushMouse(Action::Up, -3, -3, 0);
        term->PushMouse(Action::WheelDown, s.x / 2, s.y / 2, 0);
        // The max keeps both dimensions at least 1: 20x6 shrinks to 10x5, while 1x1 stays 1x1. The
        // second resize restores the width that the final row check expects.
        term->PushResize(std::max(1, s.x / 2), std::max(1, s.y - 1));
        term->PushResize(s.x, s.y);
        app.Run();
        // Queued before the keys, so that they reach the window's move and size mode, which Enter
        // ends.
        app.PutEvent(TEvent::Command(cmResize));
        term->PushKey(kbRight, kbLeftShift);
        term->PushKey(kbDown);
        term->PushKey(kbEnter);
        app.Run();
        app.Flush();
        EXPECT_EQ(int(term->RowText(0).size()), s.x);
        EXPECT_GT(term->PresentCount(), 0);
    }
}

}  // namespace
}  // namespace nivra
