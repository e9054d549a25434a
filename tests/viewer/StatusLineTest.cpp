// The bottom line following the viewers: the record it takes from a
// viewer, what it shows when the viewer closes, and its two click areas.

#include <gtest/gtest.h>

#include "ViewerHarness.h"
#include "platform/Profile.h"
#include "support/GoldenScreen.h"

namespace nivra::test {
namespace {

const char* const kList =
    "Header line\n"
    "BIG.ZIP 150000 01-01-98 a big one\n"
    "SMALL.ZIP 600 01-01-98 a small one\n";

class StatusLine : public ::testing::Test {
protected:
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;

    std::string Bottom() { return h.term->RowText(24); }
};

TEST_F(StatusLine, StartsWithThePlaceholderRecord) {
    h.Show();
    EXPECT_TRUE(ScreenMatches(*h.term, {"  No file loaded 777 Bytes"}, 0, 24)) << ScreenDump(*h.term);
    EXPECT_NE(Bottom().find("DL Time: 00:00:00  Line    13/666"), std::string::npos) << Bottom();
}

TEST_F(StatusLine, FollowsTheFocusedFileAndTheTaggedTotals) {
    TFileWindow* w = h.Open("LIST.TXT", kList);
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    v->Settings.CPS = 1400;

    v->FocusItemNum(1);
    v->UpdateIndicator();
    h.Show();
    EXPECT_EQ(h.status->Info.Name, "BIG.ZIP ");
    EXPECT_NE(Bottom().find("  BIG.ZIP  146 KBytes"), std::string::npos) << Bottom();
    EXPECT_NE(Bottom().find("DL Time: 00:01:47  Line     2/3"), std::string::npos) << Bottom();

    // Totals above 99999 bytes in KBytes; they win over the focused file.
    v->TaggedCount = 2;
    v->TaggedBytes = 120000;
    v->UpdateIndicator();
    h.Show();
    EXPECT_NE(Bottom().find("  117 KBytes in 2 files"), std::string::npos) << Bottom();

    // A line that is no file entry, nothing tagged: the CPS instead.
    v->TaggedCount = 0;
    v->TaggedBytes = 0;
    v->FocusItemNum(0);
    v->UpdateIndicator();
    h.Show();
    EXPECT_EQ(h.status->Info.Size, -1);
    EXPECT_NE(Bottom().find("CPS: 1400  Line     1/3"), std::string::npos) << Bottom();

    // Closing the window brings the placeholders back, with an unknown CPS.
    TProgram::deskTop->Destroy(w);
    h.Show();
    EXPECT_NE(Bottom().find("No file loaded"), std::string::npos) << Bottom();
    EXPECT_EQ(h.status->Info.Cps, -1);
}

// A 4 GiB image: its record holds 2^31 - 1, the line shows the size
// written in the list, and the transfer time follows it, in either build.
TEST(StatusLineLarge, EntryOfFourGigabytesShowsItsRealSize) {
    for (const BuildKind build : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(build == BuildKind::Dos ? "dos" : "os2");
        ScopedBuildProfile profile{build};
        ViewerHarness h;
        TFileWindow* w = h.Open("BIG.TXT", "Header line\nHUGE.ISO 4,294,967,296 01-01-98 DVD image\n");
        ASSERT_NE(w, nullptr);
        TFileListViewer* v = w->Viewer();
        v->Settings.CPS = 1000000;
        v->FocusItemNum(1);
        v->UpdateIndicator();
        h.Show();
        EXPECT_EQ(h.status->Info.Size, 4294967296);
        const std::string bottom = h.term->RowText(24);
        EXPECT_NE(bottom.find("HUGE.ISO"), std::string::npos) << bottom;
        EXPECT_NE(bottom.find(" 4194304 KBytes"), std::string::npos) << bottom;
        EXPECT_NE(bottom.find("DL Time: 01:11:34"), std::string::npos) << bottom;
    }
}

TEST_F(StatusLine, IdleRefreshesOnlyWhenTheFocusMoved) {
    TFileWindow* w = h.Open("LIST.TXT", kList);
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    v->IdleSeen = true;  // past the start-up dialogs
    h.Key(kbDown);
    h.Idle();
    EXPECT_EQ(h.status->Info.Line, 2);
    EXPECT_EQ(v->LastFocused, 1);
    h.status->Info.Line = 99;  // a refresh now would overwrite it
    h.Idle();
    EXPECT_EQ(h.status->Info.Line, 99);
}

TEST_F(StatusLine, ClicksOpenGoToLineAndSetCps) {
    const struct {
        int x;
        uint16_t command;
    } cases[] = {{79, cmGoToLine}, {59, cmGoToLine}, {58, cmSetCPS}, {39, cmSetCPS}, {38, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        TEvent press = TEvent::Mouse(evMouseDown, {c.x, 24});
        h.status->HandleEvent(press);
        EXPECT_EQ(press.what, evNothing);
        TEvent next;
        h.term->SetEmptyQueueHook({});
        h.program->GetEvent(next);
        const bool opened = next.what == evCommand &&
                            (next.message.command == cmGoToLine || next.message.command == cmSetCPS);
        EXPECT_EQ(opened ? next.message.command : 0, c.command);
    }
}

}  // namespace
}  // namespace nivra::test
