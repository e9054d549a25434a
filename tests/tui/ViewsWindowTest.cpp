// Windows on the desktop: tile and cascade geometry, moving and resizing by
// keyboard and mouse, zoom, close, window numbers, cycling, the frame's
// look, and the desktop following a terminal resize.

#include <gtest/gtest.h>

#include <vector>

#include "ViewsFixture.h"
#include "support/GoldenScreen.h"
#include "tui/controls/Button.h"
#include "tui/controls/InputLine.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Screen.h"
#include "tui/views/Window.h"

namespace nivra {
namespace {

using test::AppFixture;
using Action = TermInput::MouseAction;

TEST(TileGeometryTest, TilesPartitionTheExtent) {
    const TRect r(0, 0, 80, 23);
    struct Case {
        int n;
        std::vector<TRect> want;
    };
    const Case cases[] = {
        {1, {TRect(0, 0, 80, 23)}},
        {2, {TRect(0, 0, 40, 23), TRect(40, 0, 80, 23)}},
        {3, {TRect(0, 0, 40, 23), TRect(40, 0, 80, 11), TRect(40, 11, 80, 23)}},
        {4, {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 11), TRect(40, 11, 80, 23)}},
        {5,
         {TRect(0, 0, 26, 23), TRect(26, 0, 53, 11), TRect(26, 11, 53, 23), TRect(53, 0, 80, 11),
          TRect(53, 11, 80, 23)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(TileRect(r, c.n, i), c.want[size_t(i)]) << "window " << i;
    }
    // Any count: no overlap, no gap.
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        int area = 0;
        for (int i = 0; i < n; ++i) {
            TRect a = TileRect(r, n, i);
            area += a.Width() * a.Height();
            for (int j = i + 1; j < n; ++j)
                EXPECT_TRUE(TRect(a).Intersect(TileRect(r, n, j)).Empty()) << i << " and " << j;
        }
        EXPECT_EQ(area, r.Width() * r.Height());
    }
    // No windows: the whole extent, never a division by zero.
    EXPECT_EQ(TileRect(r, 0, 0), r);
    EXPECT_EQ(TileRect(r, -1, 0), r);
}

class WindowTest : public AppFixture {
protected:
    TWindow* Add(TRect r, int16_t number, bool tileable = true) {
        auto w = std::make_unique<TWindow>(r, "Win", number);
        if (tileable) w->options |= ofTileable;
        return app->InsertWindow(std::move(w));
    }
    void Command(uint16_t cmd) {
        TEvent e = TEvent::Command(cmd);
        app->HandleEvent(e);
    }
};

TEST_F(WindowTest, TileAndCascadeArrangeTileableWindowsOnly) {
    TWindow* fixed = Add(TRect(5, 5, 25, 12), 4, false);
    TWindow* a = Add(TRect(0, 0, 20, 8), 1);
    TWindow* b = Add(TRect(2, 2, 22, 10), 2);
    TWindow* c = Add(TRect(4, 4, 24, 12), 3);  // in front
    const TRect desk = TProgram::deskTop->GetExtent();
    Command(cmTile);
    EXPECT_EQ(c->GetBounds(), TileRect(desk, 3, 0));
    EXPECT_EQ(b->GetBounds(), TileRect(desk, 3, 1));
    EXPECT_EQ(a->GetBounds(), TileRect(desk, 3, 2));
    EXPECT_EQ(fixed->GetBounds(), TRect(5, 5, 25, 12));

    Command(cmCascade);
    EXPECT_EQ(a->GetBounds(), TRect(0, 0, desk.b.x, desk.b.y));  // backmost at the corner
    EXPECT_EQ(b->GetBounds(), TRect(1, 1, desk.b.x, desk.b.y));
    EXPECT_EQ(c->GetBounds(), TRect(2, 2, desk.b.x, desk.b.y));
    EXPECT_EQ(fixed->GetBounds(), TRect(5, 5, 25, 12));
}

TEST_F(WindowTest, TileWithoutTileableWindowsDoesNothing) {
    TWindow* fixed = Add(TRect(5, 5, 25, 12), 1, false);
    Command(cmTile);
    Command(cmCascade);
    EXPECT_EQ(fixed->GetBounds(), TRect(5, 5, 25, 12));
}

TEST_F(WindowTest, CascadeOfManyWindowsKeepsTheMinimumSize) {
    std::vector<TWindow*> ws;
    for (int i = 0; i < 40; ++i) ws.push_back(Add(TRect(0, 0, 20, 8), 0));
    Command(cmCascade);
    for (TWindow* w : ws) {
        EXPECT_GE(w->size.x, TWindow::minWinSize.x);
        EXPECT_GE(w->size.y, TWindow::minWinSize.y);
        EXPECT_TRUE(TRect(TProgram::deskTop->GetExtent()).Contains(w->origin));
    }
}

TEST_F(WindowTest, MoveAndResizeByKeyboard) {
    TWindow* w = Add(TRect(10, 5, 40, 15), 1);
    struct Case {
        const char* what;
        std::vector<TermInput> keys;
        TRect want;
    };
    auto key = [](uint16_t k, uint8_t shift = 0) {
        TermInput in;
        in.kind = TermInput::Kind::Key;
        in.keyCode = k;
        in.shiftState = shift;
        return in;
    };
    const Case cases[] = {
        {"arrows move, Enter keeps",
         {key(kbRight), key(kbRight), key(kbDown), key(kbEnter)},
         TRect(12, 6, 42, 16)},
        {"Shift+arrows resize",
         {key(kbLeft, kbLeftShift), key(kbUp, kbLeftShift), key(kbEnter)},
         TRect(12, 6, 41, 15)},
        {"Esc puts it back", {key(kbLeft), key(kbLeft), key(kbEsc)}, TRect(12, 6, 41, 15)},
        {"never smaller than the minimum",
         {key(kbLeft, kbLeftShift), key(kbLeft, kbLeftShift), key(kbLeft, kbLeftShift),
          key(kbCtrlLeft, kbLeftShift), key(kbCtrlLeft, kbLeftShift), key(kbCtrlLeft, kbLeftShift),
          key(kbEnter)},
         TRect(12, 6, 12 + TWindow::minWinSize.x, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->PutEvent(TEvent::Command(cmResize));
        for (const TermInput& in : c.keys) term->Push(in);
        RunScript();
        EXPECT_EQ(w->GetBounds(), c.want);
        EXPECT_FALSE(w->GetState(sfDragging));
    }
}

TEST_F(WindowTest, DragTitleMovesAndCornerResizes) {
    TWindow* w = Add(TRect(10, 5, 40, 15), 1);  // screen rows 6..15
    Mouse(Action::Down, 20, 6);
    Mouse(Action::Move, 25, 9);
    Mouse(Action::Up, 25, 9);
    RunScript();
    EXPECT_EQ(w->GetBounds(), TRect(15, 8, 45, 18));
    // The bottom-right corner is at screen (44, 18).
    Mouse(Action::Down, 44, 18);
    Mouse(Action::Move, 50, 20);
    Mouse(Action::Up, 50, 20);
    RunScript();
    EXPECT_EQ(w->GetBounds(), TRect(15, 8, 51, 20));
}

TEST_F(WindowTest, ZoomTogglesAndCloseDestroysAfterTheEvent) {
    TWindow* w = Add(TRect(10, 5, 40, 15), 1);
    Command(cmZoom);
    EXPECT_EQ(w->GetBounds(), TProgram::deskTop->GetExtent());
    Command(cmZoom);
    EXPECT_EQ(w->GetBounds(), TRect(10, 5, 40, 15));

    // A click on the close icon [■] at columns 12-14 of the top row.
    size_t before = TProgram::deskTop->Subviews().size();
    Mouse(Action::Down, 13, 6);
    Mouse(Action::Up, 13, 6);
    RunScript();
    EXPECT_EQ(TProgram::deskTop->Subviews().size(), before - 1);
    EXPECT_EQ(TProgram::deskTop->Current(), nullptr);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
}

TEST_F(WindowTest, AltDigitSelectsAndNextCyclesThroughAll) {
    TWindow* a = Add(TRect(0, 0, 20, 8), 1);
    TWindow* b = Add(TRect(2, 2, 22, 10), 2);
    TWindow* c = Add(TRect(4, 4, 24, 12), 3);
    EXPECT_EQ(TProgram::deskTop->Current(), c);
    Keys({kbAlt1});
    RunScript();
    EXPECT_EQ(TProgram::deskTop->Current(), a);
    EXPECT_EQ(TProgram::deskTop->First(), a);
    EXPECT_TRUE(a->GetState(sfActive));
    EXPECT_FALSE(c->GetState(sfActive));
    // Order now a, c, b (front to back): cmNext brings the back one forward.
    const TWindow* order[] = {b, c, a, b};
    for (const TWindow* want : order) {
        Command(cmNext);
        EXPECT_EQ(TProgram::deskTop->Current(), want);
    }
    Command(cmPrev);  // b goes to the back
    EXPECT_EQ(TProgram::deskTop->Current(), a);
}

TEST_F(WindowTest, FrameShowsTitleNumberAndIcons) {
    app->InsertWindow(std::make_unique<TWindow>(TRect(30, 0, 50, 4), "Back", 3));
    Add(TRect(0, 0, 24, 5), 2);  // selected: active
    app->Flush();
    EXPECT_TRUE(test::ScreenMatches(*term,
                                    {
                                        "╔═[■]════ Win ═══2═[↑]═╗",
                                        "║                      ║",
                                    },
                                    0, 1))
        << test::ScreenDump(*term);
    EXPECT_TRUE(test::ScreenMatches(*term, {"┌────── Back ────3─┐", "│                  │"}, 30, 1));
    const TPalette& pal = DefaultAppPalette(AppPaletteKind::Color);
    EXPECT_TRUE(test::AttrsMatch(*term, 1, 0, {pal[9], pal[9], pal[10], pal[10], pal[10]}));
    EXPECT_EQ(term->Attr(30, 1), pal[8]);
}

// A window whose title comes from elsewhere (a counter, a file name).
class LiveTitleWindow : public TWindow {
public:
    LiveTitleWindow(const TRect& r, const std::string* aSource) : TWindow(r, "", 1), source(aSource) {}
    const std::string& GetTitle(int) const override { return *source; }
    const std::string* source;
};

TEST_F(WindowTest, UpdateTitleRepaintsEveryFrame) {
    std::string first = "One", second = "Two";
    app->InsertWindow(std::make_unique<LiveTitleWindow>(TRect(0, 0, 20, 4), &first));
    app->InsertWindow(std::make_unique<LiveTitleWindow>(TRect(30, 0, 50, 4), &second));
    app->Flush();
    ASSERT_TRUE(term->Contains("One"));
    first = "Uno";
    second = "Dos";
    ASSERT_FALSE(TScreen::IsInvalid());
    EXPECT_EQ(message(TProgram::deskTop, evBroadcast, cmUpdateTitle), nullptr);
    // The loop paints only a screen marked for it.
    EXPECT_TRUE(TScreen::IsInvalid());
    app->Flush();
    EXPECT_TRUE(term->Contains("Uno")) << test::ScreenDump(*term);
    EXPECT_TRUE(term->Contains("Dos"));
}

TEST_F(WindowTest, TitleFitsWholeAtItsNarrowestWidth) {
    // The file windows' narrowest width is the title's length + 15.
    app->InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 24, 4), "ABCDEFGHI", 2));
    app->Flush();
    EXPECT_TRUE(test::ScreenMatches(*term, {"╔═[■] ABCDEFGHI ═2═[↑]═╗"}, 0, 1)) << test::ScreenDump(*term);
}

TEST_F(WindowTest, DialogSurvivesATerminalMadeSmallAndBigAgain) {
    auto owned = std::make_unique<TDialog>(TRect(10, 3, 60, 18), "Dlg");
    TDialog* d = owned.get();
    TProgram::deskTop->Insert(std::move(owned));
    term->PushResize(30, 10);
    term->PushResize(80, 25);
    RunScript();
    EXPECT_EQ(d->GetBounds(), TRect(10, 3, 60, 18));
}

// A view whose size a tiny terminal clamped gets it back when the terminal
// grows: it follows its owner as if it had never been clamped.
TEST_F(WindowTest, ViewClampedByATinyTerminalGetsItsSizeBack) {
    // Right-aligned on the top row, 14 wide, as the DOS build's clock.
    TView* v = app->Insert(std::make_unique<TView>(TRect(53, 0, 67, 1)));
    v->growMode = gfGrowLoX | gfGrowHiX;
    const struct {
        std::vector<int> widths;
    } cases[] = {{{10, 80}}, {{5, 40, 80}}, {{13, 14, 100, 80}}, {{1, 1, 80}}};
    for (const auto& c : cases) {
        for (int cols : c.widths) term->PushResize(cols, 25);
        RunScript();
        EXPECT_EQ(v->GetBounds(), TRect(53, 0, 67, 1));
        // Between, at every width of 14 and more, it is whole.
        term->PushResize(40, 25);
        RunScript();
        EXPECT_EQ(v->GetBounds(), TRect(13, 0, 27, 1));
        term->PushResize(80, 25);
        RunScript();
    }
    // A dialog made smaller by the user is not given its old size back.
    TDialog* d =
        static_cast<TDialog*>(TProgram::deskTop->Insert(std::make_unique<TDialog>(TRect(5, 2, 45, 12), "D")));
    d->Locate(TRect(5, 2, 35, 10));
    term->PushResize(100, 30);
    RunScript();
    EXPECT_EQ(d->GetBounds(), TRect(5, 2, 35, 10));
}

// Every control of the dialog lies inside the desktop.
::testing::AssertionResult ControlsInside(const TDialog& d) {
    const TRect desk = TProgram::deskTop->GetExtent();
    for (const auto& p : d.Subviews()) {
        TRect r = p->GetBounds();
        r.Move(d.origin.x, d.origin.y);
        if (!desk.Contains(r.a) || r.b.x > desk.b.x || r.b.y > desk.b.y)
            return ::testing::AssertionFailure() << "control at (" << r.a.x << "," << r.a.y << ")-(" << r.b.x
                                                 << "," << r.b.y << ") outside the desktop";
    }
    return ::testing::AssertionSuccess();
}

// A dialog that does not fit keeps its layout but is moved, and shrunk as
// far as its controls allow, so every control can be reached; it is itself
// again once the desktop is big enough.
TEST_F(WindowTest, DialogThatDoesNotFitIsMovedAndShrunk) {
    struct Case {
        int cols, rows;  // terminal; the desktop is rows - 1 high
        TPoint size;     // the dialog's size there
    };
    // The dialog: 50 x 15 at (15, 4) as the search dialog; its controls end
    // at column 45 and row 13, so it needs 46 x 14.
    const Case cases[] = {
        {80, 25, {50, 15}}, {80, 19, {50, 15}}, {80, 16, {50, 15}}, {80, 15, {50, 14}},
        {48, 25, {48, 15}}, {46, 15, {46, 14}}, {60, 17, {50, 15}},
    };
    for (bool insertedSmall : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) +
                         (insertedSmall ? ", opened there" : ", made small after"));
            if (insertedSmall) {
                term->PushResize(c.cols, c.rows);
                RunScript();
            }
            auto owned = std::make_unique<TDialog>(TRect(15, 4, 65, 19), "Search");
            auto* input = owned->Insert(std::make_unique<TInputLine>(TRect(12, 2, 42, 3), 80));
            owned->Insert(std::make_unique<TButton>(TRect(4, 11, 25, 13), "~O~k", cmOK, bfDefault));
            owned->Insert(std::make_unique<TButton>(TRect(26, 11, 45, 13), "Cancel", cmCancel, bfNormal));
            TDialog* d = owned.get();
            TProgram::deskTop->Insert(std::move(owned));
            if (!insertedSmall) {
                term->PushResize(c.cols, c.rows);
                RunScript();
            }
            EXPECT_EQ(d->size, c.size);
            EXPECT_TRUE(ControlsInside(*d));
            EXPECT_EQ(input->GetBounds(), TRect(12, 2, 42, 3));  // the layout is kept
            term->PushResize(80, 25);
            RunScript();
            EXPECT_EQ(d->size, TPoint(50, 15));
            if (!insertedSmall) {
                EXPECT_EQ(d->GetBounds(), TRect(15, 4, 65, 19));
            }
            TProgram::deskTop->Destroy(d);
        }
    }
}

TEST_F(WindowTest, TerminalResizeRelaysTheDesktop) {
    TWindow* w = Add(TRect(0, 0, 80, 24), 1);
    term->PushResize(100, 30);
    RunScript();
    EXPECT_EQ(TProgram::deskTop->GetBounds(), TRect(0, 1, 100, 30));
    EXPECT_EQ(TProgram::menuBar->size.x, 100);
    // The window grows with the desktop (relative grow mode).
    EXPECT_EQ(w->size.x, 100);
    EXPECT_EQ(term->RowText(29).size(), 100u);
}

TEST(ProgramLayoutTest, BottomRowCanBeLeftToTheProgram) {
    auto t = std::make_unique<HeadlessTerminal>(80, 25);
    TApplication plain(std::move(t));
    plain.ReserveBottomRow(true);
    plain.InitParts();
    EXPECT_EQ(TProgram::deskTop->GetBounds(), TRect(0, 1, 80, 24));
}

}  // namespace
}  // namespace nivra

namespace nivra {
namespace {

// Inserts a window from inside a modal run, as long work started from a
// dialog does, then ends the run.
class InsertingBox : public TWindow {
public:
    InsertingBox() : TWindow(TRect(5, 2, 35, 10), "Modal", wnNoNumber) {}
    void HandleEvent(TEvent& event) override {
        TWindow::HandleEvent(event);
        if (event.what == evKeyDown && event.keyDown.charCode == 'w') {
            inserted =
                TProgram::application->InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 20, 6), "New", 5));
            frontWhileModal = TProgram::deskTop->First();
            currentWhileModal = TProgram::deskTop->Current();
            ClearEvent(event);
            EndModal(cmOK);
        }
    }
    TWindow* inserted = nullptr;
    TView* frontWhileModal = nullptr;
    TView* currentWhileModal = nullptr;
};

TEST_F(AppFixture, WindowInsertedDuringAModalRunWaitsForTheFocus) {
    TWindow* old = app->InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 8), "Old", 1));
    InsertingBox box;
    Keys({'w'});
    EXPECT_EQ(TProgram::deskTop->ExecView(&box), cmOK);
    ASSERT_NE(box.inserted, nullptr);
    // Shown in front, but the modal box kept the focus while it ran.
    EXPECT_EQ(box.frontWhileModal, box.inserted);
    EXPECT_EQ(box.currentWhileModal, &box);
    // Once the run is over the new window has it.
    EXPECT_EQ(TProgram::deskTop->Current(), box.inserted);
    EXPECT_TRUE(box.inserted->GetState(sfActive));
    EXPECT_FALSE(old->GetState(sfActive));
}

// Tries to take itself out of the desktop while it runs modally, the way a
// close icon, a helper or a stray Destroy would.
struct SelfRemoval {
    enum How { close, destroyLater, destroy, remove } how;
    bool gone = false;
    bool stillOnDesktop = false;
};

class SelfRemovingBox : public TWindow {
public:
    explicit SelfRemovingBox(SelfRemoval* aSeen)
        : TWindow(TRect(5, 2, 35, 10), "Modal", wnNoNumber), seen(aSeen) {}
    ~SelfRemovingBox() override { seen->gone = true; }
    void HandleEvent(TEvent& event) override {
        TWindow::HandleEvent(event);
        if (event.what != evKeyDown) return;
        if (event.keyDown.charCode == 'x') {
            ClearEvent(event);
            switch (seen->how) {
                case SelfRemoval::close:
                    Close();
                    break;
                case SelfRemoval::destroyLater:
                    DestroyLater(this);
                    break;
                case SelfRemoval::destroy:
                    owner->Destroy(this);
                    break;
                case SelfRemoval::remove:
                    EXPECT_EQ(owner->Remove(this), nullptr);
                    break;
            }
            seen->stillOnDesktop = TProgram::deskTop->IndexOf(this) >= 0;
        } else if (event.keyDown.charCode == 'o') {
            ClearEvent(event);
            EndModal(cmOK);
        }
    }
    SelfRemoval* seen;
};

TEST_F(AppFixture, ModalWindowIsNeverTakenFromItsRunner) {
    struct Case {
        SelfRemoval::How how;
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    const Case cases[] = {
        {SelfRemoval::close, {'x'}, cmCancel},
        {SelfRemoval::destroyLater, {'x', 'o'}, cmOK},
        {SelfRemoval::destroy, {'x', 'o'}, cmOK},
        {SelfRemoval::remove, {'x', 'o'}, cmOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        SelfRemoval seen{c.how};
        Keys(c.keys);
        // The runner owns the box: taking it out during the run would
        // hang the run or free it twice.
        EXPECT_EQ(app->ExecuteDialog(std::make_unique<SelfRemovingBox>(&seen), nullptr), c.result);
        TGroup::CollectGarbage();
        EXPECT_TRUE(seen.gone);
        EXPECT_TRUE(seen.stillOnDesktop);
    }
}

}  // namespace
}  // namespace nivra
