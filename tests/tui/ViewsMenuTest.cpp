// Menus by keyboard and by mouse: opening the bar, moving between menus,
// hot letters, shortcut keys, disabled items, clicks outside, and the
// golden screen of an open menu.

#include <gtest/gtest.h>

#include <vector>

#include "ViewsFixture.h"
#include "support/GoldenScreen.h"
#include "tui/views/MenuBox.h"

namespace nivra {
namespace {

using test::AppFixture;
using test::cmTestAbout;
using test::cmTestGrey;
using test::cmTestOpen;
using test::cmTestSave;
using Action = TermInput::MouseAction;
using Commands = std::vector<uint16_t>;

// Screen layout of the test bar: "  File  Windows  About"; the File box
// opens at (0, 1): Open row 2, Save row 3, separator 4, Grey 5, Exit 6.
constexpr int kFileX = 2;
// The title About covers columns 17 to 21 of the bar, so this column falls inside the word and not
// on the blanks around it.
constexpr int kAboutX = 18;
constexpr int kSaveRow = 3;

TEST_F(AppFixture, KeyboardChoosesThroughTheMenus) {
    struct Case {
        const char* what;
        // In the Esc case the extra Down arrives after the menu has closed. It must neither reopen
        // the menu nor produce a command.
        std::vector<uint16_t> keys;  // after cmMenu, or alone when opensWithMenu is false
        bool opensWithMenu;
        Commands want;
    };
    const Case cases[] = {
        {"F10, Down opens File, Down, Enter", {kbDown, kbDown, kbEnter}, true, {cmTestSave}},
        {"F10, Right, Right, Enter on a plain item", {kbRight, kbRight, kbEnter}, true, {cmTestAbout}},
        {"Alt+F then hot letter", {kbAltF, 's'}, false, {cmTestSave}},
        {"Alt+W, Left back to File, hot letter", {kbAltW, kbLeft, 'o'}, false, {cmTestOpen}},
        {"Up wraps to the last item", {kbAltF, kbUp, kbEnter}, false, {cmQuit}},
        {"Esc leaves without a command", {kbAltF, kbEsc, kbDown}, false, {}},
        {"shortcut key with the menu closed", {kbF3}, false, {cmTestOpen}},
        {"Alt+letter of no menu does nothing", {kbAltZ}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->commands.clear();
        // The command is queued ahead of the scripted keys, so the bar is already active when the
        // first of them is read.
        if (c.opensWithMenu) app->PutEvent(TEvent::Command(cmMenu));
        Keys(c.keys);
        RunScript();
        // cmQuit ends the loop in the program itself; the others arrive.
        if (c.want == Commands{cmQuit})
            EXPECT_TRUE(app->commands.empty());
        else
            EXPECT_EQ(app->commands, c.want);
        // An empty queue proves that the whole script was read, so a case cannot pass merely
        // because the run stopped early.
        EXPECT_EQ(term->Pending(), 0u);
    }
}

TEST_F(AppFixture, DisabledItemsCannotBeChosen) {
    // Commands are enabled and disabled through TView itself, not through one menu, so the test
    // turns this one on again before its second half.
    TView::DisableCommand(cmTestGrey);
    Keys({kbAltF, 'g', kbDown, kbDown, kbDown, kbEnter});  // hot letter ignored; Enter on Grey
    RunScript();
    EXPECT_TRUE(app->commands.empty());
    TView::EnableCommand(cmTestGrey);
    // The same hot letter now chooses the item at once, without Enter, which shows that the
    // disabled command was what blocked it before.
    Keys({kbAltF, 'g'});
    RunScript();
    EXPECT_EQ(app->commands, Commands{cmTestGrey});
}

TEST_F(AppFixture, MouseClicksAndDragsThroughItems) {
    struct Case {
        const char* what;
        std::vector<TermInput> script;
        Commands want;
    };
    // A release has no button held, so `b` is ignored for `Action::Up` and the cases can leave it
    // out.
    auto at = [](Action a, int x, int y, uint8_t b = mbLeftButton) {
        TermInput in;
        in.kind = TermInput::Kind::Mouse;
        in.mouseAction = a;
        in.x = x;
        in.y = y;
        in.buttons = a == Action::Up ? 0 : b;
        return in;
    };
    // A click on the title leaves the box open and needs a second click on an item, whereas a drag
    // chooses on its release. Column 4 is inside the File box, which spans columns 0 to 13.
    const Case cases[] = {
        {"click the title, then the item",
         {at(Action::Down, kFileX, 0), at(Action::Up, kFileX, 0), at(Action::Down, 4, kSaveRow),
          at(Action::Up, 4, kSaveRow)},
         {cmTestSave}},
        {"press on the title, drag to the item, release",
         {at(Action::Down, kFileX, 0), at(Action::Move, kFileX, 2), at(Action::Move, 4, kSaveRow),
          at(Action::Up, 4, kSaveRow)},
         {cmTestSave}},
        {"click a plain item on the bar",
         {at(Action::Down, kAboutX, 0), at(Action::Up, kAboutX, 0)},
         {cmTestAbout}},
        {"click outside closes",
         {at(Action::Down, kFileX, 0), at(Action::Up, kFileX, 0), at(Action::Down, 60, 15),
          at(Action::Up, 60, 15)},
         {}},
        {"release on the separator chooses nothing",
         {at(Action::Down, kFileX, 0), at(Action::Move, 4, 4), at(Action::Up, 4, 4)},
         {}},
    };
    // An open menu box counts as a subview of the application while it runs, so the count must
    // return to this value after each case, whether it chose something or was cancelled.
    const size_t views = app->Subviews().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->commands.clear();
        // The whole script is queued before the loop starts, because the menu reads its input from
        // inside the run and the test gets no turn in between.
        for (const TermInput& in : c.script) term->Push(in);
        RunScript();
        EXPECT_EQ(app->commands, c.want);
        EXPECT_EQ(app->Subviews().size(), views);  // no menu box left behind
    }
}

TEST_F(AppFixture, OpenMenuGoldenScreen) {
    TView::DisableCommand(cmTestGrey);
    bool checked = false;
    // The hook runs when the script is used up, which is after Alt+F has opened the box and while
    // the menu waits for more input. That is the moment when the open menu can be compared.
    term->SetEmptyQueueHook([&] {
        // The hook may be called again while the menu is closing, when the screen no longer
        // matches, so the comparison is made once.
        if (checked) return;
        checked = true;
        EXPECT_TRUE(test::ScreenMatches(*term, {
                                                   "  File  Windows  About",
                                                   "┌────────────┐░░░░░░░░",
                                                   "│  Open  F3  │░░░░░░░░",
                                                   "│  Save      │░░░░░░░░",
                                                   "├────────────┤░░░░░░░░",
                                                   "│  Grey      │░░░░░░░░",
                                                   "│  Exit      │░░░░░░░░",
                                                   "└────────────┘░░░░░░░░",
                                                   "░░░░░░░░░░░░░░░░░░░░░░",
                                               }));
        // The expected colours come from the palette by index. On row 0 the selected bar starts at
        // the blank before File, shows F in `p[7]`, ends at the blank after the title, and column
        // 7 is back to the normal `p[2]`.
        const TPalette& p = DefaultAppPalette(AppPaletteKind::Color);
        // Title selected with its shortcut; the first item selected; the
        // disabled item grey; the shadow dark.
        EXPECT_TRUE(test::AttrsMatch(*term, 0, 1, {p[5], p[7], p[5], p[5], p[5], p[5], p[2]}));
        // These four cells are columns 1 to 4: the two blanks and the "p" of Open carry the
        // selected colour, and the hot letter O at column 3 has its own.
        EXPECT_TRUE(test::AttrsMatch(*term, 2, 1, {p[5], p[5], p[7], p[5]}));
        EXPECT_TRUE(test::AttrsMatch(*term, 3, 3, {p[4], p[2]}));
        // G and r have the same colour, so the hot letter of a disabled item is not highlighted.
        EXPECT_TRUE(test::AttrsMatch(*term, 5, 3, {p[3], p[3]}));
        // The box ends at column 13, so columns 14 and 15 are the two shadow cells beside it.
        EXPECT_TRUE(test::AttrsMatch(*term, 3, 14, {0x08, 0x08}));
    });
    Keys({kbAltF});
    RunScript();
    // Without this check the test would pass unnoticed if the hook never ran and nothing was
    // compared.
    EXPECT_TRUE(checked);
    TView::EnableCommand(cmTestGrey);
}

}  // namespace
}  // namespace nivra

namespace nivra {
namespace {

// Builds a new menu for each call. The letter between tildes is the hot letter, and the line
// between Copy and Remove gives the arrow keys something to skip.
TMenu LocalMenu() {
    TMenu m;
    m.items = {MenuItem("~M~ove", 400), MenuItem("~C~opy", 401), MenuLine(), MenuItem("~R~emove", 402)};
    return m;
}

TEST_F(AppFixture, PopupMenuReturnsTheChoiceAndQueuesNothing) {
    struct Case {
        const char* what;
        std::vector<TermInput> script;
        uint16_t want;
    };
    auto key = [](uint16_t k) {
        TermInput in;
        in.kind = TermInput::Kind::Key;
        in.keyCode = k;
        return in;
    };
    // Here the buttons are taken as given, so the cases pass 0 themselves for a release.
    auto mouse = [](Action a, int x, int y, uint8_t b) {
        TermInput in;
        in.kind = TermInput::Kind::Mouse;
        in.mouseAction = a;
        in.x = x;
        in.y = y;
        in.buttons = b;
        return in;
    };
    // Opened at (30, 10): items on rows 11, 12, (13), 14 from column 32.
    const Case cases[] = {
        {"arrows skip the separator", {key(kbDown), key(kbDown), key(kbEnter)}, 402},
        {"hot letter", {key('c')}, 401},
        {"the release of the opening click keeps it open",
         {mouse(Action::Up, 30, 10, 0), mouse(Action::Down, 34, 12, mbLeftButton),
          mouse(Action::Up, 34, 12, 0)},
         401},
        {"a click outside cancels", {mouse(Action::Down, 5, 5, mbLeftButton), mouse(Action::Up, 5, 5, 0)}, 0},
        {"Esc cancels", {key(kbEsc)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `PopupMenuAt` returns only when its menu has closed, so all input must be queued before
        // the call.
        for (const TermInput& in : c.script) term->Push(in);
        // With Move selected first, two Downs go to Copy and then over the line to Remove, giving
        // 402. A cancelled menu returns 0, so 0 cannot serve as the command of an item.
        EXPECT_EQ(PopupMenuAt({30, 10}, LocalMenu()), c.want);
        TEvent e;
        // The choice is reported by the return value alone. A command found here would mean that
        // it was queued too and would be carried out a second time.
        app->GetEvent(e);
        EXPECT_NE(e.what, evCommand);
    }
}

}  // namespace
}  // namespace nivra

#include "tui/views/Window.h"

namespace nivra {
namespace {

// Counts the presses that reach it, inside a window on the desktop.
class PressProbe : public TView {
public:
    // `ofFirstClick` asks for the press that selects the view to be delivered as well; otherwise a
    // press on an unselected probe could be used up by the selection and not counted.
    explicit PressProbe(const TRect& r) : TView(r) { options |= ofSelectable | ofFirstClick; }
    void HandleEvent(TEvent& event) override {
        // The base handler goes first because it does the selecting. A press it has cleared is no
        // longer `evMouseDown` and is not counted.
        TView::HandleEvent(event);
        if (event.what == evMouseDown) {
            ++presses;
            ClearEvent(event);
        }
    }
    int presses = 0;
};

// However a menu was left, the desktop is current and selected again, so
// the next press in a window reaches the window's views.
TEST_F(AppFixture, PressesReachTheDesktopAfterAnyMenuRun) {
    auto w = std::make_unique<TWindow>(TRect(10, 5, 50, 15), "Win", 1);
    // The window owns the probe and is then moved into the application; this raw pointer stays
    // usable because the move does not relocate the views themselves.
    auto* probe = static_cast<PressProbe*>(w->Insert(std::make_unique<PressProbe>(TRect(1, 1, 39, 9))));
    app->InsertWindow(std::move(w));
    auto key = [](uint16_t k) {
        TermInput in;
        in.kind = TermInput::Kind::Key;
        in.keyCode = k;
        return in;
    };
    auto mouse = [](Action a, int x, int y, uint8_t b = mbLeftButton) {
        TermInput in;
        in.kind = TermInput::Kind::Mouse;
        in.mouseAction = a;
        in.x = x;
        in.y = y;
        in.buttons = b;
        return in;
    };
    struct Case {
        const char* what;
        bool opensWithMenu;
        std::vector<TermInput> script;
    };
    const Case cases[] = {
        {"F10 Enter Esc Esc", true, {key(kbEnter), key(kbEsc), key(kbEsc)}},
        {"Alt+F Esc Esc", false, {key(kbAltF), key(kbEsc), key(kbEsc)}},
        {"a click on the bar, a click outside",
         false,
         {mouse(Action::Down, kFileX, 0), mouse(Action::Up, kFileX, 0, 0), mouse(Action::Down, 70, 20),
          mouse(Action::Up, 70, 20, 0)}},
        {"a menu command run", false, {key(kbAltF), key('s')}},
        {"a plain item of the bar", true, {key(kbRight), key(kbRight), key(kbEnter)}},
    };
    // All cases share one application and window, so a selection lost by an earlier menu run would
    // also show in the later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.opensWithMenu) app->PutEvent(TEvent::Command(cmMenu));
        for (const TermInput& in : c.script) term->Push(in);
        RunScript();
        // Checked before the press below, since a press on the desktop could select it again and
        // hide the lost state.
        EXPECT_NE(TProgram::deskTop->state & sfSelected, 0) << "desktop left unselected";
        probe->presses = 0;
        // The desktop starts on screen row 1, so the probe covers columns 11 to 48 and rows 7 to
        // 14 of the screen, and (20, 8) lies inside it.
        Mouse(Action::Down, 20, 8);
        Mouse(Action::Up, 20, 8, 0);
        RunScript();
        // Exactly one: 0 would mean that the press was spent on reselecting the desktop or window,
        // and 2 that it was delivered twice.
        EXPECT_EQ(probe->presses, 1);
    }
}

}  // namespace
}  // namespace nivra
