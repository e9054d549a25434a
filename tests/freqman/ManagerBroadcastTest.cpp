// The manager on the top row: what it draws, where it stays, and the add /
// remove / find broadcasts with who owns the freq afterwards.

#include "FreqmanHarness.h"
#include "support/GoldenScreen.h"
#include "tui/core/Keys.h"

namespace nivra::test {
namespace {

TEST_F(FreqManagerTest, DrawsTheCountInTheStatusLinesSecondColour) {
    ASSERT_TRUE(Tag(MakeFreq("A.ZIP", "LIST.TXT", 1)));
    ASSERT_TRUE(Tag(MakeFreq("B.ZIP", "LIST.TXT", 2)));
    ASSERT_TRUE(Tag(MakeFreq("C.ZIP", "LIST.TXT", 3)));
    h_.Program().Flush();
    EXPECT_TRUE(ScreenMatches(h_.Term(), {"3 Freqs   "}, 70, 0));
    const TPalette* app = h_.Program().GetPalette();
    const uint8_t normal = (*app)[2], count = (*app)[4];
    EXPECT_NE(normal, count);
    EXPECT_TRUE(AttrsMatch(h_.Term(), 0, 70,
                           {count, normal, normal, normal, normal, normal, normal, normal, normal, normal}));
}

// Ten columns hold "9999 Freqs"; a larger count widens the view to the
// left, and a resize keeps the width it needed.
TEST_F(FreqManagerTest, ACountOfFiveDigitsAndMoreIsNeverCut) {
    for (int32_t line = 0; line < 12345; ++line) ASSERT_TRUE(Tag(MakeFreq("F.ZIP", "LIST.TXT", line)));
    h_.Program().Flush();
    EXPECT_TRUE(ScreenMatches(h_.Term(), {"12345 Freqs "}, 68, 0));
    EXPECT_EQ(manager_->GetBounds(), TRect(68, 0, 80, 1));
    h_.Term().PushResize(100, 25);
    h_.Program().RunOnce();
    EXPECT_EQ(manager_->GetBounds(), TRect(88, 0, 100, 1));
}

TEST(FreqManagerPlace, SqueezedByATinyTerminalItGetsItsColumnsBack) {
    DialogHarness h(6, 10);
    auto* manager = h.Program().Insert(std::make_unique<TFreqManager>(TFreqManager::PlaceFor(6)));
    EXPECT_EQ(manager->GetBounds(), TRect(0, 0, 6, 1));
    h.Term().PushResize(80, 25);
    h.Program().RunOnce();
    EXPECT_EQ(manager->GetBounds(), TRect(70, 0, 80, 1));
    h.Term().PushResize(100, 25);
    h.Program().RunOnce();
    EXPECT_EQ(manager->GetBounds(), TRect(90, 0, 100, 1));
}

TEST_F(FreqManagerTest, FindFreqManagerIsAnsweredByTheManager) {
    EXPECT_EQ(message(&h_.Program(), evBroadcast, cmFindFreqManager), manager_);
}

TEST_F(FreqManagerTest, AddTakesOwnershipAndAnEqualFreqIsDestroyedNotAdded) {
    EXPECT_TRUE(Tag(MakeFreq("FILE.ZIP", "LIST.TXT", 10)));
    // Answered and owned by the manager, though not kept (ASan sees a leak
    // or a double free if either side gets this wrong).
    EXPECT_TRUE(Tag(MakeFreq("file.zip", "list.txt", 10)));
    EXPECT_EQ(manager_->Freqs().Count(), 1);
    // The same entry of another list, another line, a hand-made one: new.
    EXPECT_TRUE(Tag(MakeFreq("FILE.ZIP", "OTHER.TXT", 10)));
    EXPECT_TRUE(Tag(MakeFreq("FILE.ZIP", "LIST.TXT", 11)));
    EXPECT_TRUE(Tag(MakeFreq("FILE.ZIP", "", -1)));
    EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.ZIP", "FILE.ZIP", "FILE.ZIP", "FILE.ZIP"}));
    // Nothing to take: unanswered.
    EXPECT_EQ(message(&h_.Program(), evBroadcast, cmFreqAdd, nullptr), nullptr);
}

TEST_F(FreqManagerTest, RemoveDestroysTheEqualFreqOrStaysUnanswered) {
    Tag(MakeFreq("FILE.ZIP", "LIST.TXT", 10));
    Tag(MakeFreq("MANUAL", "", -1));
    Tag(MakeFreq("LINE0.ZIP", "LIST.TXT", 0));
    struct Case {
        const char* name;
        const char* list;
        int32_t line;
        bool answered;
    } cases[] = {
        {"FILE.ZIP", "LIST.TXT", 11, false},   // another line
        {"FILE.ZIP", "OTHER.TXT", 10, false},  // another list
        {"MANUAL", "LIST.TXT", 5, false},      // a hand-made freq is never untagged
        {"MANUAL", "", 5, false},
        {"file.zip", "List.Txt", 10, true},   // letter case does not count
        {"FILE.ZIP", "LIST.TXT", 10, false},  // gone already
        {"LINE0.ZIP", "LIST.TXT", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.list + " " + std::to_string(c.line));
        EXPECT_EQ(Untag(c.name, c.list, c.line), c.answered);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"MANUAL"});
    EXPECT_EQ(message(&h_.Program(), evBroadcast, cmFreqRemove, nullptr), nullptr);
}

TEST_F(FreqManagerTest, LeftoverMacrosAreExpandedByTheListsViewerOnTheFreqsLine) {
    FakeViewer& viewer = AddViewer("LIST.TXT");
    TFreq freq("A.ZIP", "LIST.TXT", Addr(2, 5020, 9999), Addr(2, 5020, 52), 42, {});
    std::string text = "~FN ~FF ~AT";
    freq.ExpandMacros(text, TMacroMode::ShellQuoted, manager_->ListMacros());
    EXPECT_EQ(text, "'A.ZIP' line42 '2:5020/52'");
    // Focus saved (7), moved to the freq's line, given back.
    EXPECT_EQ(viewer.FocusMoves, (std::vector<int32_t>{42, 7}));
    EXPECT_EQ(viewer.ExpandModes, std::vector<TMacroMode>{TMacroMode::ShellQuoted});
    // No viewer for the list: the text keeps what only a viewer knows.
    TFreq other("B.ZIP", "GONE.TXT", Addr(2, 5020, 9999), Addr(2, 5020, 52), 1, {});
    std::string rest = "~FN ~FF";
    other.ExpandMacros(rest, TMacroMode::Insert, manager_->ListMacros());
    EXPECT_EQ(rest, "B.ZIP ~FF");
}

// The manager's runs carry its hook to the writers; a freq expanded
// without one (anything but a manager's run) leaves the list's macros and
// asks no viewer, so nothing reaches a manager that is gone.
TEST_F(FreqManagerTest, TheHookGoesWithTheManagersRuns) {
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 42));
    std::string command;
    write_ = [&](const TFreq& f, TCreateRun& run) {
        command = "~FN ~FF";
        f.ExpandMacros(command, TMacroMode::Insert, run.Env.ListMacros);
        return true;
    };
    EXPECT_TRUE(manager_->CreateFreqs());
    write_ = {};
    EXPECT_EQ(command, "A.ZIP line42");
    viewer.FocusMoves.clear();
    h_.Program().Destroy(manager_);
    manager_ = nullptr;
    TFreq freq("A.ZIP", "LIST.TXT", Addr(2, 5020, 9999), Addr(2, 5020, 52), 42, {});
    std::string text = "~FF";
    freq.ExpandMacros(text);
    EXPECT_EQ(text, "~FF");
    EXPECT_TRUE(viewer.FocusMoves.empty());
}

TEST_F(FreqManagerTest, RightClickOpensTheLocalMenuAndRunsItsCommand) {
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 0));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 4));
    h_.Term().PushClick(72, 0, mbRightButton);
    Answer("Delete all freqs", {'D'});
    h_.Program().RunOnce();
    EXPECT_EQ(manager_->Freqs().Count(), 0);
    EXPECT_EQ(viewer.Forgotten, (std::vector<int32_t>{0, 4}));
}

TEST_F(FreqManagerTest, LeftClickOpensTheFreqList) {
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 0));
    bool shown = false;
    h_.Term().PushClick(72, 0);
    h_.AtIdle([&] {
        shown = h_.Term().Contains("Freq list") && h_.Term().Contains("A.ZIP");
        h_.Key(kbEsc);
    });
    h_.Program().RunOnce();
    EXPECT_TRUE(shown) << ScreenDump(h_.Term());
}

}  // namespace
}  // namespace nivra::test
