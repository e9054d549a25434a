// Groups: focus order and Tab, the routing order of focused events,
// broadcasts and their answers, positional mouse, modal runs with Valid,
// data records in insertion order, and ownership of subviews.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "tui/views/Frame.h"
#include "tui/views/Group.h"
#include "tui/views/ScrollBar.h"
#include "tui/views/Window.h"

namespace nivra {
namespace {

using test::AppFixture;

// Logs what reaches it; answers (clears) keys when `consume` is set.
class Probe : public TView {
public:
    // `opts` replaces the default rather than adding to it, so a probe built with 0,
    // `ofPreProcess` or `ofPostProcess` is not made selectable here. The broadcast bit joins the
    // event mask so that the broadcast tests can reach the probe.
    Probe(const TRect& r, std::string aName, std::vector<std::string>* aLog, uint16_t opts = ofSelectable)
        : TView(r), name(std::move(aName)), log(aLog) {
        options |= opts;
        eventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& event) override {
        // Logging comes before the base handler and before any clearing, so the log keeps the
        // order of arrival even for an event this view then answers. A null log turns recording
        // off.
        if (log != nullptr && (event.what & logMask)) log->push_back(name);
        TView::HandleEvent(event);  // a press selects
        if (consume || event.what == evMouseDown) ClearEvent(event);
    }
    std::string name;
    std::vector<std::string>* log;
    bool consume = false;
    // This filters the log and not the delivery: broadcasts still arrive, but stay out of the log
    // unless a test sets the mask to `evBroadcast`.
    uint16_t logMask = evKeyDown | evCommand | evMouseDown;
};

// One integer of data, like a cluster.
class DataProbe : public TView {
public:
    DataProbe(const TRect& r, int v) : TView(r), value(v) {}
    size_t DataSize() const override { return 1; }
    void GetData(TDataRecord& rec) const override { rec.emplace_back(value); }
    // `pos` is shared by the whole record, and stepping it here is what lets the next view find
    // its own value. A record that is too short throws from `at`, and a value that is not an int
    // throws from `any_cast`.
    void SetData(const TDataRecord& rec, size_t& pos) override { value = std::any_cast<int>(rec.at(pos++)); }
    int value;
};

// Joins the names of all focused subviews, so no focus gives an empty string and two focused views
// would show up as two letters. The cast is unchecked: a focused subview must be a Probe.
std::string Focused(const TGroup& g) {
    std::string s;
    for (const auto& p : g.Subviews())
        if (p->GetState(sfFocused)) s += static_cast<const Probe&>(*p).name;
    return s;
}

TEST_F(AppFixture, FirstSelectableGetsFocusAndTabSkipsWhatCannotTakeIt) {
    auto w = std::make_unique<TWindow>(TRect(0, 0, 40, 10), "Tab", 1);
    // `Remove` hands back ownership and `reset` destroys the frame at once. The window's own
    // `frame` pointer would then dangle, so it is set to null next. What remains in the window
    // afterwards are the probes that `Focused` can name.
    w->Remove(w->frame).reset();
    w->frame = nullptr;
    auto* a = w->Insert(std::make_unique<Probe>(TRect(1, 1, 5, 2), "a", nullptr, 0));  // not selectable
    auto* b = w->Insert(std::make_unique<Probe>(TRect(1, 2, 5, 3), "b", nullptr));
    auto* c = w->Insert(std::make_unique<Probe>(TRect(1, 3, 5, 4), "c", nullptr));
    auto* d = w->Insert(std::make_unique<Probe>(TRect(1, 4, 5, 5), "d", nullptr));
    auto* e = w->Insert(std::make_unique<Probe>(TRect(1, 5, 5, 6), "e", nullptr));
    (void)a;
    // Both states are set before the window is inserted, so b and c are the two views that can
    // take the focus from the start.
    d->SetState(sfDisabled, true);
    e->Hide();
    TWindow* win = app->InsertWindow(std::move(w));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(Focused(*win), "b");
    const struct {
        uint16_t key;
        const char* focus;
    } steps[] = {{kbTab, "c"}, {kbTab, "b"}, {kbShiftTab, "c"}, {kbShiftTab, "b"}, {kbShiftTab, "c"}};
    // With b and c as the candidates, both directions wrap: Tab goes from b to c, then past d, e
    // and a back to b. Shift+Tab from b wraps backwards to c.
    for (const auto& s : steps) {
        TEvent ev = TEvent::Key(s.key);
        app->HandleEvent(ev);
        // A cleared event shows that the Tab was taken as a focus move and not left for another
        // view.
        EXPECT_EQ(ev.what, evNothing);
        EXPECT_EQ(Focused(*win), s.focus);
    }
    EXPECT_TRUE(c->GetState(sfSelected));
    // Hiding or disabling the focused view hands the focus on.
    c->Hide();
    EXPECT_EQ(Focused(*win), "b");
    // b was the last candidate, since c is hidden, d disabled, e hidden and a not selectable.
    // Current therefore becomes null, and showing c again must restore a focus without any call to
    // `Select`.
    b->SetState(sfDisabled, true);
    EXPECT_EQ(win->Current(), nullptr);
    c->Show();
    EXPECT_EQ(Focused(*win), "c");
}

TEST(GroupRoutingTest, PreProcessFocusedPostProcessInOrder) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 5));
    // This group has no owner to pass these states down, so the test sets them itself; a child can
    // then become focused and not merely current.
    g.SetState(sfFocused | sfSelected, true);
    auto* post = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "post", &log, ofPostProcess));
    auto* focused = g.Insert(std::make_unique<Probe>(TRect(1, 0, 2, 1), "focused", &log));
    auto* pre = g.Insert(std::make_unique<Probe>(TRect(2, 0, 3, 1), "pre", &log, ofPreProcess));
    (void)post;
    (void)pre;
    focused->Select();
    ASSERT_EQ(g.Current(), focused);

    TEvent key = TEvent::Key('x');
    g.HandleEvent(key);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused", "post"}));

    // Once the focused view answers, the post-process pass sees nothing.
    log.clear();
    // Only the focused view consumes. `pre` runs earlier and still logs the command, while `post`
    // comes after the clearing and must stay out of the log.
    static_cast<Probe*>(focused)->consume = true;
    TEvent cmd = TEvent::Command(cmOK);
    g.HandleEvent(cmd);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused"}));
    EXPECT_EQ(cmd.what, evNothing);
}

// A pre-process view that dispatches another event into its own group
// while the key pass runs, as a view answering a key by a broadcast does.
class Nester : public Probe {
public:
    Nester(std::vector<std::string>* aLog, uint16_t aNested)
        : Probe(TRect(3, 0, 4, 1), "nester", aLog, ofPreProcess), nested(aNested) {
        // The nested event may come back to this view as well. Logging keys alone keeps it out of
        // the log, so the log describes the outer pass.
        logMask = evKeyDown;
    }
    void HandleEvent(TEvent& event) override {
        Probe::HandleEvent(event);
        // Stops the recursion: the inner event is never a key, so when it reaches this view it
        // starts no further dispatch. A key already cleared by the base handler starts none
        // either.
        if (event.what != evKeyDown) return;
        TEvent inner = nested == evBroadcast ? TEvent::Broadcast(cmUpdateTitle)
                       : nested == evCommand ? TEvent::Command(cmOK)
                                             : TEvent::Mouse(evMouseDown, {15, 3});
        // Re-enters the owner's dispatch while its outer key pass is still running. The inner
        // mouse press at (15, 3) lies outside the one-cell views on row 0, so that variant runs
        // the positional route without hitting a subview.
        owner->HandleEvent(inner);
    }
    uint16_t nested;
};

// Records the phase its owner is in whenever a key reaches it.
class PhaseProbe : public Probe {
public:
    using Probe::Probe;
    void HandleEvent(TEvent& event) override {
        // The phase is read before the base handler runs, so it is the one in force on arrival.
        // The view must already be inserted, because `owner` is used unchecked.
        if (event.what == evKeyDown) phases.push_back(owner->phase);
        Probe::HandleEvent(event);
    }
    std::vector<TGroup::Phase> phases;
};

TEST(GroupRoutingTest, NestedDispatchLeavesTheOuterPassItsPhase) {
    // A new group and log are built for each kind of inner event, so a phase left wrong by one
    // kind cannot affect the next.
    for (uint16_t nested : {uint16_t(evBroadcast), uint16_t(evCommand), uint16_t(evMouseDown)}) {
        SCOPED_TRACE(nested);
        std::vector<std::string> log;
        TGroup g(TRect(0, 0, 20, 5));
        g.SetState(sfFocused | sfSelected, true);
        auto* post = g.Insert(std::make_unique<PhaseProbe>(TRect(0, 0, 1, 1), "post", &log, ofPostProcess));
        auto* focused = g.Insert(std::make_unique<PhaseProbe>(TRect(1, 0, 2, 1), "focused", &log));
        auto* pre = g.Insert(std::make_unique<PhaseProbe>(TRect(2, 0, 3, 1), "pre", &log, ofPreProcess));
        // Being in front, the nester dispatches before `pre` gets the key. If the inner dispatch
        // left its own phase behind, `pre` would record that instead of `phPreProcess`.
        g.Insert(std::make_unique<Nester>(&log, nested));  // frontmost: nests first
        // The default mask includes commands, so without this the nested `cmOK` would add extra
        // names to the log.
        for (Probe* p : {static_cast<Probe*>(post), static_cast<Probe*>(focused), static_cast<Probe*>(pre)})
            p->logMask = evKeyDown;
        focused->Select();

        TEvent key = TEvent::Key('x');
        g.HandleEvent(key);
        EXPECT_EQ(log, (std::vector<std::string>{"nester", "pre", "focused", "post"}));
        EXPECT_EQ(pre->phases, std::vector<TGroup::Phase>{TGroup::phPreProcess});
        EXPECT_EQ(focused->phases, std::vector<TGroup::Phase>{TGroup::phFocused});
        EXPECT_EQ(post->phases, std::vector<TGroup::Phase>{TGroup::phPostProcess});
        // After the complete dispatch the group must be back in `phFocused`, its state between
        // events.
        EXPECT_EQ(g.phase, TGroup::phFocused);
    }
}

TEST(GroupRoutingTest, ViewsInALoneGroupNeverWaitForInputThatCannotCome) {
    // No program above: a press, a drag or a keyboard move gets one empty
    // event and must end there instead of asking for more for ever.
    TGroup g(TRect(0, 0, 40, 20));
    auto* bar = g.Insert(std::make_unique<TScrollBar>(TRect(39, 0, 40, 10)));
    bar->SetParams(0, 0, 50, 5, 1);
    auto* w = g.Insert(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "Lone", 1));
    // Kept so that the title press and the resize command can both be shown to end without moving
    // or sizing the window.
    const TRect before = w->GetBounds();

    TEvent arrow = TEvent::Mouse(evMouseDown, {39, 9});  // the down arrow
    // The bar covers rows 0 to 9 of column 39, so row 9 is its last cell. The press must take
    // exactly one arrow step, from 0 to 1, before the wait for a release gives up.
    bar->HandleEvent(arrow);
    EXPECT_EQ(bar->value, 1);
    TEvent title = TEvent::Mouse(evMouseDown, {10, 0});
    w->HandleEvent(title);
    TEvent resize = TEvent::Command(cmResize);
    w->HandleEvent(resize);
    EXPECT_EQ(w->GetBounds(), before);
    EXPECT_FALSE(w->GetState(sfDragging));
}

TEST(GroupRoutingTest, BroadcastReachesEveryViewAndMessageNamesTheAnswerer) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 5));
    auto* back = static_cast<Probe*>(g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "back", &log, 0)));
    auto* front = static_cast<Probe*>(g.Insert(std::make_unique<Probe>(TRect(1, 0, 2, 1), "front", &log, 0)));
    back->logMask = front->logMask = evBroadcast;
    // `message` returns the view that cleared the event. Neither probe consumes here, so both are
    // visited, front to back with the last inserted first, and the answer is null.
    EXPECT_EQ(message(&g, evBroadcast, cmUpdateTitle), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"front", "back"}));

    log.clear();
    front->consume = true;
    // `front` clears the broadcast, which ends the pass before `back` sees it and makes `front`
    // the answer.
    EXPECT_EQ(message(&g, evBroadcast, cmUpdateTitle), front);
    EXPECT_EQ(log, (std::vector<std::string>{"front"}));
    EXPECT_EQ(message(nullptr, evBroadcast, cmUpdateTitle), nullptr);
}

TEST(GroupRoutingTest, MouseGoesToTheFrontmostViewUnderIt) {
    std::vector<std::string> log;
    TGroup g(TRect(5, 5, 25, 15));
    g.SetState(sfFocused | sfSelected, true);
    g.Insert(std::make_unique<Probe>(TRect(0, 0, 10, 5), "under", &log));
    auto* over = g.Insert(std::make_unique<Probe>(TRect(5, 2, 15, 8), "over", &log));
    // Inserted last and covering the whole group, this view would take both presses below if
    // hidden views were not skipped.
    auto* hidden = g.Insert(std::make_unique<Probe>(TRect(0, 0, 20, 10), "hidden", &log));
    hidden->Hide();
    // (12, 8) global is (7, 3) in the group: inside both; `over` is in front.
    TEvent e = TEvent::Mouse(evMouseDown, {12, 8});
    g.HandleEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"over"}));
    // The press also moves the selection, because Probe passes it to the base handler before
    // clearing it.
    EXPECT_EQ(g.Current(), over);
    // (6, 6) global is (1, 1): only `under`.
    log.clear();
    TEvent e2 = TEvent::Mouse(evMouseDown, {6, 6});
    g.HandleEvent(e2);
    EXPECT_EQ(log, (std::vector<std::string>{"under"}));
}

// Ends on 'o' (cmOK) or 'c' (cmCancel); refuses cmOK `refuse` times.
class ModalBox : public TGroup {
public:
    explicit ModalBox(int refusals) : TGroup(TRect(10, 5, 30, 10)), refuse(refusals) {}
    void HandleEvent(TEvent& event) override {
        TGroup::HandleEvent(event);
        if (event.what == evKeyDown && (event.keyDown.charCode == 'o' || event.keyDown.charCode == 'c')) {
            // `EndModal` only proposes an ending. `Valid` is asked afterwards, and a refusal keeps
            // the modal run going with the next key.
            EndModal(event.keyDown.charCode == 'o' ? cmOK : cmCancel);
            ClearEvent(event);
        }
    }
    bool Valid(uint16_t command) override {
        if (stubborn) return false;
        // Each refusal uses up one of the allowed count, so with `refuse` at 1 the first `cmOK`
        // fails and the second passes. `cmCancel` is not counted and goes to the group's own
        // check.
        if (command == cmOK && refuse > 0) {
            --refuse;
            ++refused;
            return false;
        }
        return TGroup::Valid(command);
    }
    int refuse;
    int refused = 0;
    bool stubborn = false;
};

TEST_F(AppFixture, ExecViewRunsUntilValidAcceptsAndRestoresTheGroup) {
    TView* before = TProgram::deskTop->Current();
    TView::EnableCommand(cmTile);
    // The box lives on the stack, so `ExecView` must give up the view when it returns; an owner
    // left set would later destroy an object it cannot own.
    ModalBox box(1);
    Keys({'x', 'o', 'o', 'c'});
    // 'x' means nothing to the box, the first 'o' is refused and the second is accepted, which
    // ends the run with 'c' still waiting.
    uint16_t result = TProgram::deskTop->ExecView(&box);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(box.refused, 1);
    EXPECT_EQ(term->Pending(), 1u);  // 'c' was never read
    // The box was inserted for the run only, and nothing else changed.
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(TProgram::deskTop->Current(), before);
    EXPECT_FALSE(box.GetState(sfModal));
    EXPECT_TRUE(TView::CommandEnabled(cmTile));
}

TEST_F(AppFixture, ExecViewEndsWithCancelWhenTheScriptRunsDry) {
    ModalBox box(0);
    EXPECT_EQ(TProgram::deskTop->ExecView(&box), cmCancel);
    EXPECT_EQ(TProgram::deskTop->ExecView(nullptr), cmCancel);
    // Even a view that never lets go cannot hang a script.
    box.stubborn = true;
    // A stubborn box refuses `cmCancel` too, so this run can end only because the input is
    // exhausted and not because `Valid` agreed.
    EXPECT_EQ(TProgram::deskTop->ExecView(&box), cmCancel);
}

TEST(GroupDataTest, RecordFollowsInsertionOrder) {
    TGroup g(TRect(0, 0, 10, 10));
    g.Insert(std::make_unique<DataProbe>(TRect(0, 0, 1, 1), 1));
    g.Insert(std::make_unique<TView>(TRect(0, 1, 1, 2)));  // no data
    auto* inner = g.Insert(std::make_unique<TGroup>(TRect(0, 2, 5, 5)));
    inner->Insert(std::make_unique<DataProbe>(TRect(0, 0, 1, 1), 2));
    inner->Insert(std::make_unique<DataProbe>(TRect(0, 1, 1, 2), 3));
    g.Insert(std::make_unique<DataProbe>(TRect(0, 6, 1, 7), 4));
    // The sizes add up as 1 + 0 + (1 + 1) + 1: the plain view takes no slot, and the inner group's
    // values sit at the group's own place in the order.
    ASSERT_EQ(g.DataSize(), 4u);
    TDataRecord rec = g.DataRecord();
    ASSERT_EQ(rec.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::any_cast<int>(rec[size_t(i)]), i + 1);
    // 20 and 30 go to the inner group's views. Reading 40 back from the last view shows that the
    // position was carried through the inner group and out again.
    g.SetDataRecord({10, 20, 30, 40});
    rec = g.DataRecord();
    EXPECT_EQ(std::any_cast<int>(rec[1]), 20);
    EXPECT_EQ(std::any_cast<int>(rec[3]), 40);
}

// Counts destructions; optionally closes itself from its own handler.
class Counted : public TView {
public:
    Counted(int* aCount) : TView(TRect(0, 0, 1, 1)), count(aCount) { options |= ofSelectable; }
    // The counter is written during destruction, so it must outlive the view; the tests declare it
    // before the group or pointer that owns the view.
    ~Counted() override { ++*count; }
    void HandleEvent(TEvent& event) override {
        if (event.what == evCommand && event.message.command == cmClose) {
            ClearEvent(event);
            TGroup::DestroyLater(this);
            state |= sfDisabled;  // still alive here: the destruction waits
        }
    }
    int* count;
};

TEST(GroupOwnershipTest, GroupDestroysChildrenAndRemoveHandsThemBack) {
    int count = 0;
    TView* kept = nullptr;
    // Declared outside the block so that the removed view survives the group. Of the three counted
    // views, two die with the group, one of them through the inner group, so the count is 2.
    std::unique_ptr<TView> back;
    {
        TGroup g(TRect(0, 0, 10, 10));
        g.Insert(std::make_unique<Counted>(&count));
        auto* inner = g.Insert(std::make_unique<TGroup>(TRect(0, 0, 5, 5)));
        inner->Insert(std::make_unique<Counted>(&count));
        kept = g.Insert(std::make_unique<Counted>(&count));
        back = g.Remove(kept);
        // The view is no longer a member, so a second removal finds nothing and returns null
        // instead of a second owner.
        EXPECT_EQ(g.Remove(kept), nullptr);
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(back.get(), kept);
    EXPECT_EQ(back->owner, nullptr);
}

TEST(GroupOwnershipTest, DestroyLaterFromOwnHandlerWaitsForTheCollection) {
    int count = 0;
    TGroup g(TRect(0, 0, 10, 10));
    g.SetState(sfFocused | sfSelected, true);
    auto* v = g.Insert(std::make_unique<Counted>(&count));
    ASSERT_EQ(g.Current(), v);
    TEvent e = TEvent::Command(cmClose);
    g.HandleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    // `DestroyLater` works in two steps: the view leaves the group at once, so there is no current
    // view and no subview, but its destructor waits for `CollectGarbage`. That lets a handler
    // finish using its own object.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(g.Current(), nullptr);
    EXPECT_TRUE(g.Subviews().empty());
    TGroup::CollectGarbage();
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace nivra
