// The program around the views: idle broadcasts of command-set changes,
// the single pending event, dialogs run with data in and out, the status
// line, the scroller, and suspending around a child program.

#include <gtest/gtest.h>

#include <any>

#include "ViewsFixture.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/ScrollBar.h"
#include "tui/views/Scroller.h"
#include "tui/views/StatusLine.h"
#include "tui/views/Window.h"

namespace nivra {
namespace {

using test::AppFixture;
using Action = TermInput::MouseAction;

class Listener : public TView {
public:
    Listener() : TView(TRect(0, 0, 1, 1)) { eventMask |= evBroadcast; }
    void HandleEvent(TEvent& event) override {
        if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) ++changes;
    }
    int changes = 0;
};

TEST_F(AppFixture, IdleBroadcastsOnlyWhenTheCommandSetChanged) {
    auto* l = static_cast<Listener*>(TProgram::deskTop->Insert(std::make_unique<Listener>()));
    app->Idle();
    int base = l->changes;
    app->Idle();
    EXPECT_EQ(l->changes, base);
    TView::DisableCommand(test::cmTestGrey);
    TView::DisableCommand(test::cmTestGrey);
    app->Idle();
    EXPECT_EQ(l->changes, base + 1);
    app->Idle();
    EXPECT_EQ(l->changes, base + 1);
    TView::EnableCommand(test::cmTestGrey);
    app->Idle();
    EXPECT_EQ(l->changes, base + 2);
}

TEST_F(AppFixture, PendingEventComesBeforeInputAndOnlyOneIsKept) {
    Keys({'k'});
    app->PutEvent(TEvent::Command(301));
    app->PutEvent(TEvent::Command(302));  // replaces the first
    TEvent e;
    app->GetEvent(e);
    EXPECT_EQ(e.what, evCommand);
    EXPECT_EQ(e.message.command, 302);
    app->GetEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(e.keyDown.charCode, 'k');
}

// A view may queue any command; it is delivered only while enabled, judged
// when it comes off the queue, not when it was queued.
TEST_F(AppFixture, QueuedCommandRunsOnlyWhileEnabled) {
    struct Case {
        const char* what;
        bool enabledWhenQueued;
        bool enabledWhenDelivered;
        bool arrives;
    };
    const Case cases[] = {
        {"enabled throughout", true, true, true},
        {"disabled throughout", false, false, false},
        {"disabled after it was queued", true, false, false},
        {"enabled before it is delivered", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->commands.clear();
        if (c.enabledWhenQueued)
            TView::EnableCommand(test::cmTestGrey);
        else
            TView::DisableCommand(test::cmTestGrey);
        app->PutEvent(TEvent::Command(test::cmTestGrey));
        if (c.enabledWhenDelivered)
            TView::EnableCommand(test::cmTestGrey);
        else
            TView::DisableCommand(test::cmTestGrey);
        RunScript();
        EXPECT_EQ(app->commands,
                  c.arrives ? std::vector<uint16_t>{test::cmTestGrey} : std::vector<uint16_t>{});
    }
    TView::EnableCommand(test::cmTestGrey);
}

// Below its minimum size the program shows only a notice and drops keys
// and clicks, so nothing acts on views the user cannot see.
TEST_F(AppFixture, TooSmallATerminalShowsANoticeAndDropsInput) {
    app->SetMinimumSize({81, 25});
    EXPECT_TRUE(app->ScreenTooSmall());
    Keys({kbF3});
    Mouse(Action::Down, 2, 0);
    Mouse(Action::Up, 2, 0, 0);
    RunScript();
    EXPECT_TRUE(app->commands.empty());
    EXPECT_TRUE(term->Contains("The terminal is too small."));
    EXPECT_TRUE(term->Contains("It needs 81 x 25, it has 80 x 25."));
    EXPECT_FALSE(term->Contains("File"));
    term->PushResize(81, 25);
    Keys({kbF3});
    RunScript();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{test::cmTestOpen});
    EXPECT_FALSE(term->Contains("too small"));
    EXPECT_TRUE(term->Contains("File"));
}

// While too small, the notice names the way out and that way works:
// Alt+X at the top, Esc closing a dialog that is open.
TEST_F(AppFixture, TooSmallATerminalStillQuitsOnAltXAndClosesDialogsOnEsc) {
    app->SetMinimumSize({81, 25});
    bool noticeInDialog = false;
    term->SetEmptyQueueHook([&] {
        if (!noticeInDialog && term->Contains("Esc to close the dialog")) {
            noticeInDialog = true;
            term->PushKey(kbEnter);  // dropped: the box would take it as OK
            term->PushKey(kbEsc);
        }
    });
    const uint16_t answer = MessageBox("Hidden", mfInformation | mfOKButton);
    EXPECT_TRUE(noticeInDialog);
    EXPECT_EQ(answer, cmCancel);
    term->SetEmptyQueueHook({});

    // Only Alt+X may end the loop; should it be dropped, running dry ends
    // it and says so.
    app->SetEndWhenInputEnds(false);
    bool ranDry = false;
    term->SetEmptyQueueHook([&] {
        ranDry = true;
        app->PutEvent(TEvent::Command(cmQuit));
    });
    Keys({kbF3, kbAltX});
    // Alt+X is not bound in this program: it reaches it as a key, which the
    // loop ends on the way a status line or key table would.
    struct QuitOnAltX : TView {
        QuitOnAltX() : TView(TRect(0, 0, 1, 1)) { options |= ofPostProcess; }
        void HandleEvent(TEvent& e) override {
            if (e.what == evKeyDown && e.keyDown.keyCode == kbAltX) {
                PutEvent(TEvent::Command(cmQuit));
                ClearEvent(e);
            }
        }
    };
    TProgram::deskTop->Insert(std::make_unique<QuitOnAltX>());
    RunScript();
    EXPECT_FALSE(ranDry);
    EXPECT_TRUE(app->commands.empty());  // F3 was dropped
    EXPECT_TRUE(term->Contains("Enlarge it, or Alt+X to quit."));
}

// Keys typed ahead reach what comes up on the first Idle: at start, and
// after a window opened (a list asks for its board on its first Idle).
class AskingApp : public test::MenuApp {
public:
    using MenuApp::MenuApp;
    void Idle() override {
        MenuApp::Idle();
        if (!ask) return;
        ask = false;
        if (term) shownBeforeAsking.push_back(term->Contains("List"));
        answers.push_back(MessageBox("Which board?", mfConfirmation | mfOKCancel));
    }
    void HandleEvent(TEvent& event) override {
        if (event.what == evCommand && event.message.command == test::cmTestOpen) {
            // A long task before the window (an archiver) looks for Esc
            // and keeps every other key.
            TEvent typed;
            while (longTask && GetInput(typed, 0))
                if (typed.what == evKeyDown) KeepTypedAhead(typed);
            InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "List", 1));
            ask = true;
            ClearEvent(event);
        }
        MenuApp::HandleEvent(event);
    }
    bool ask = false;
    bool longTask = false;
    std::vector<uint16_t> answers;
    const HeadlessTerminal* term = nullptr;  // set: what it shows when Idle asks
    std::vector<bool> shownBeforeAsking;
};

TEST(TypeAheadTest, KeysTypedBeforeADialogComesUpReachIt) {
    struct Case {
        const char* what;
        bool askAtStart;
        bool longTask;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"Enter typed while the program starts", true, false, {kbEnter}},
        {"Enter typed right after the key that opens a window", false, false, {kbF3, kbEnter}},
        {"Enter kept while a long task ran before the window", false, true, {kbF3, kbEnter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = std::make_unique<HeadlessTerminal>(80, 25);
        HeadlessTerminal* term = t.get();
        AskingApp app(std::move(t));
        app.SetEndWhenInputEnds(true);
        app.ask = c.askAtStart;
        app.longTask = c.longTask;
        for (uint16_t k : c.keys) term->PushKey(k);
        app.Run();
        EXPECT_EQ(app.answers, std::vector<uint16_t>{cmOK});
    }
}

// What a new window's first Idle does may take a while (a large list waits
// there for its whole text): the window is on the terminal before it, at
// start and after a window opened, and keys typed ahead still reach the
// dialog that Idle opens.
TEST(TypeAheadTest, ANewWindowIsShownBeforeItsFirstIdle) {
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "a window there at start" : "a window opened by a key");
        auto t = std::make_unique<HeadlessTerminal>(80, 25);
        HeadlessTerminal* term = t.get();
        AskingApp app(std::move(t));
        app.SetEndWhenInputEnds(true);
        app.term = term;
        if (atStart) {
            app.InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "List", 1));
            app.ask = true;
        } else {
            term->PushKey(kbF3);
        }
        term->PushKey(kbEnter);
        app.Run();
        EXPECT_EQ(app.shownBeforeAsking, std::vector<bool>{true});
        EXPECT_EQ(app.answers, std::vector<uint16_t>{cmOK});
    }
}

// Ctrl+L and Ctrl+Z left over by every view act on the terminal, also
// inside a dialog; a view that takes the key keeps it.
TEST_F(AppFixture, CtrlLRepaintsAndCtrlZStopsWhereNoViewTakesThem) {
    Keys({kbCtrlL, kbCtrlZ, kbCtrlL});
    RunScript();
    EXPECT_EQ(term->RepaintAllCount(), 2);
    EXPECT_EQ(term->StopCount(), 1);

    Keys({kbCtrlZ, kbCtrlL, kbEnter});
    EXPECT_EQ(MessageBox("Still here", mfInformation | mfOKButton), cmOK);
    EXPECT_EQ(term->RepaintAllCount(), 3);
    EXPECT_EQ(term->StopCount(), 2);

    struct TakesCtrlL : TView {
        TakesCtrlL() : TView(TRect(0, 0, 1, 1)) { options |= ofPreProcess; }
        void HandleEvent(TEvent& e) override {
            if (e.what == evKeyDown && e.keyDown.keyCode == kbCtrlL) {
                ++taken;
                ClearEvent(e);
            }
        }
        int taken = 0;
    };
    auto* v = TProgram::deskTop->Insert(std::make_unique<TakesCtrlL>());
    Keys({kbCtrlL});
    RunScript();
    EXPECT_EQ(v->taken, 1);
    EXPECT_EQ(term->RepaintAllCount(), 3);
}

// A dialog-like window with one value; Enter ends it with cmOK.
class ValueBox : public TWindow {
public:
    ValueBox() : TWindow(TRect(0, 0, 30, 8), "Value", wnNoNumber) {}
    size_t DataSize() const override { return 1; }
    void GetData(TDataRecord& rec) const override { rec.emplace_back(value); }
    void SetData(const TDataRecord& rec, size_t& pos) override { value = std::any_cast<int>(rec.at(pos++)); }
    void HandleEvent(TEvent& event) override {
        TWindow::HandleEvent(event);
        if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
            EndModal(cmOK);
            ClearEvent(event);
        } else if (event.what == evKeyDown && event.keyDown.charCode == '+') {
            ++value;
            ClearEvent(event);
        }
    }
    int value = 0;
};

TEST_F(AppFixture, ExecuteDialogMovesDataInAndOut) {
    TDataRecord rec{41};
    Keys({'+', kbEnter});
    EXPECT_EQ(app->ExecuteDialog(std::make_unique<ValueBox>(), &rec), cmOK);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(rec[0]), 42);
    // Cancelled (the script ends): the record is left alone.
    Keys({'+'});
    EXPECT_EQ(app->ExecuteDialog(std::make_unique<ValueBox>(), &rec), cmCancel);
    EXPECT_EQ(std::any_cast<int>(rec[0]), 42);
    EXPECT_EQ(app->ExecuteDialog(nullptr, &rec), cmCancel);
}

class StatusApp : public TApplication {
public:
    explicit StatusApp(std::unique_ptr<Terminal> t) : TApplication(std::move(t)) { InitParts(); }
    std::unique_ptr<TStatusLine> InitStatusLine(const TRect& r) override {
        return std::make_unique<TStatusLine>(
            r, std::vector<TStatusDef>{
                   {0, 0xFFFF, {{"~Alt+X~ Exit", kbAltX, cmQuit}, {"~F2~ Save", kbF2, 301}}}});
    }
    void HandleEvent(TEvent& event) override {
        TApplication::HandleEvent(event);
        if (event.what == evCommand) {
            commands.push_back(event.message.command);
            ClearEvent(event);
        }
    }
    std::vector<uint16_t> commands;
};

TEST(StatusLineTest, KeysAndClicksSendCommandsAndDesktopLeavesTheRow) {
    auto t = std::make_unique<HeadlessTerminal>(40, 10);
    HeadlessTerminal* term = t.get();
    StatusApp app(std::move(t));
    app.SetEndWhenInputEnds(true);
    EXPECT_EQ(TProgram::deskTop->GetBounds(), TRect(0, 1, 40, 9));
    term->PushKey(kbF2);
    term->PushClick(3, 9);  // on "Alt+X Exit"
    app.Run();
    EXPECT_EQ(app.commands, (std::vector<uint16_t>{301}));  // cmQuit ended the loop
    app.Flush();
    EXPECT_EQ(term->Text(0, 9, 22), " Alt+X Exit  F2 Save  ");
}

TEST(StatusLineTest, NewDefsTakeEffectWithoutTouchingTheOldOnes) {
    auto t = std::make_unique<HeadlessTerminal>(40, 10);
    HeadlessTerminal* term = t.get();
    StatusApp app(std::move(t));
    // Replaced wholesale: the old vector is freed at once.
    app.statusLine->defs = {{0, 0xFFFF, {{"~F3~ Open", kbF3, 302}}}};
    app.statusLine->Update();
    app.statusLine->DrawView();
    app.Flush();
    EXPECT_EQ(term->Text(0, 9, 9), " F3 Open ");
    TEvent f2 = TEvent::Key(kbF2);
    app.statusLine->HandleEvent(f2);
    EXPECT_EQ(f2.what, evKeyDown);  // no longer bound
    app.statusLine->defs.clear();
    app.statusLine->DrawView();
    TEvent f3 = TEvent::Key(kbF3);
    app.statusLine->HandleEvent(f3);
    EXPECT_EQ(f3.what, evKeyDown);
}

TEST(ScrollerTest, FollowsItsBarsAndLimits) {
    TGroup g(TRect(0, 0, 30, 12));
    auto* h = g.Insert(std::make_unique<TScrollBar>(TRect(0, 11, 29, 12)));
    auto* v = g.Insert(std::make_unique<TScrollBar>(TRect(29, 0, 30, 11)));
    auto* s = g.Insert(std::make_unique<TScroller>(TRect(0, 0, 29, 11), h, v));
    s->SetLimit(100, 50);
    EXPECT_EQ(h->maxVal, 100 - 29);
    EXPECT_EQ(v->maxVal, 50 - 11);
    EXPECT_EQ(v->pgStep, 10);
    s->ScrollTo(5, 7);
    EXPECT_EQ(s->delta, (TPoint{5, 7}));
    v->SetValue(1000);  // clamped by the bar
    EXPECT_EQ(s->delta, (TPoint{5, 39}));
    TEvent wheel = TEvent::Mouse(evMouseWheel, {3, 3}, 0);
    wheel.mouse.wheel = MouseWheel::Up;
    s->HandleEvent(wheel);
    EXPECT_EQ(wheel.what, evNothing);
    EXPECT_EQ(s->delta, (TPoint{5, 36}));
}

TEST_F(AppFixture, SuspendAndResumeRepaintEverything) {
    app->Flush();
    int presents = term->PresentCount();
    app->Suspend();
    EXPECT_TRUE(term->Suspended());
    app->Resume();
    EXPECT_FALSE(term->Suspended());
    EXPECT_EQ(term->SuspendCount(), 1);
    EXPECT_GT(term->PresentCount(), presents);
    EXPECT_TRUE(term->Contains("File"));
}

}  // namespace
}  // namespace nivra
