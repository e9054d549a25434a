// Area commands over three areas with two-line headers: next, previous,
// the indicator's text, and AreaOfLine's edges.

#include <gtest/gtest.h>

#include "ViewerHarness.h"
#include "platform/Profile.h"
#include "viewer/AreaIndicator.h"

namespace nivra::test {
namespace {

// Lines: 0 intro; areas at 1, 5 and 9, each two header lines and two files.
std::string ThreeAreas() {
    std::string list = "Intro text\n";
    for (const char* name : {"One", "Two", "Three"}) {
        list += std::string("Area: ") + name + "\n----\n";
        list += "A.ZIP 100 01-01-98 first\nB.ZIP 200 01-01-98 second\n";
    }
    return list;
}

class ViewerAreas : public ::testing::Test {
protected:
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;
    TFileListViewer* v = nullptr;

    void SetUp() override {
        h.Templates("[TEMPLATE area]\nArea: ~A\n----\n[END]\n");
        TFileWindow* w = h.Open("AREAS.TXT", ThreeAreas());
        ASSERT_NE(w, nullptr);
        v = w->Viewer();
        ASSERT_EQ(v->List->Areas.Count(), 3);
    }
};

TEST_F(ViewerAreas, AreaOfLineIsTheLastAreaStartingAtOrBefore) {
    const struct {
        int32_t line;
        int32_t area;
    } cases[] = {{0, -1}, {1, 0}, {2, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {12, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(v->AreaOfLine(c.line), c.area);
    }
}

TEST_F(ViewerAreas, NextAndPreviousLandOnTheHeadersLastLine) {
    const struct {
        int32_t from;
        uint16_t key;  // Right: next area, Left: previous (the VIEWER defaults)
        int32_t to;
    } cases[] = {
        {0, kbRight, 2},                                        // before the first area: the first area
        {2, kbRight, 6},  {6, kbRight, 10}, {10, kbRight, 10},  // no area after the last
        {12, kbLeft, 10},                                       // a file line: its own area's header
        {10, kbLeft, 6},                                        // the header's last line: the area before
        {9, kbLeft, 6},                                         // the header's first line too
        {2, kbLeft, 2},                                         // the first area has none before it
        {0, kbLeft, 0},                                         // before any area: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.key == kbRight ? " next" : " prev"));
        v->FocusItemNum(c.from);
        h.Key(c.key);
        EXPECT_EQ(v->Focused, c.to);
    }
}

TEST_F(ViewerAreas, IndicatorNamesTheFocusedLinesArea) {
    v->FocusItemNum(7);
    v->UpdateIndicator();
    EXPECT_EQ(v->Indicator->Text, "[Two]");
    v->FocusItemNum(0);
    v->UpdateIndicator();
    EXPECT_EQ(v->Indicator->Text, "");
    EXPECT_EQ(v->CurArea, -1);
}

TEST_F(ViewerAreas, AreaListPicksAnAreaOrIsCancelled) {
    // From the intro line the list opens on the first area.
    h.term->PushKey(kbDown);
    h.term->PushKey(kbEnter);
    h.Command(cmAreaList);
    EXPECT_EQ(v->Focused, 6);
    EXPECT_EQ(v->CurArea, 1);
    // It opens on the current area; Esc leaves the focus alone.
    h.term->PushKey(kbDown);
    h.term->PushKey(kbEsc);
    h.Command(cmAreaList);
    EXPECT_EQ(v->Focused, 6);
    h.term->PushKey(kbDown);
    h.term->PushKey(kbEnter);
    h.Command(cmAreaList);
    EXPECT_EQ(v->Focused, 10);
}

TEST_F(ViewerAreas, AreaUpScrollsTheHeaderToTheTop) {
    TViewerGlobals globals;
    globals.AreaUp = true;
    SetViewerGlobals(globals);
    v->FocusItemNum(2);
    h.Key(kbRight);
    EXPECT_EQ(v->Focused, 6);
    EXPECT_EQ(v->TopItem, 5);
}

TEST(ViewerAreasAtTheTop, OneLineHeaderOnTheFirstLineIsReachable) {
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;
    h.Templates("[TEMPLATE area]\nArea: ~A\n[END]\n");
    TFileWindow* w =
        h.Open("TOP.TXT", "Area: One\nA.ZIP 100 01-01-98 first\nArea: Two\nB.ZIP 200 01-01-98 second\n");
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    ASSERT_EQ(v->List->Areas.Count(), 2);
    ASSERT_EQ(v->List->Areas.At(0).FirstLine, 0);
    v->FocusItemNum(3);
    h.Key(kbLeft);
    EXPECT_EQ(v->Focused, 2);
    h.Key(kbLeft);
    EXPECT_EQ(v->Focused, 0);
    EXPECT_EQ(v->CurArea, 0);
}

}  // namespace
}  // namespace nivra::test

namespace nivra::test {
namespace {

// A click on the indicator queues the area list; with no areas the area
// commands are disabled and the click opens nothing. With areas it opens.
TEST(ViewerAreaIndicator, ClickOpensTheAreaListOnlyWhenThereAreAreas) {
    ScopedBuildProfile profile{BuildKind::Dos};
    for (bool withAreas : {false, true}) {
        SCOPED_TRACE(withAreas ? "with areas" : "without areas");
        ViewerHarness h;
        if (withAreas) h.Templates("[TEMPLATE area]\nArea: ~A\n----\n[END]\n");
        TFileWindow* w = h.Open("LIST.TXT", "Area: One\n----\nA.ZIP 100 01-01-98 first\n");
        ASSERT_NE(w, nullptr);
        TFileListViewer* v = w->Viewer();
        v->IdleSeen = true;  // past the start-up boxes
        h.Idle();
        const TPoint at = v->Indicator->MakeGlobal({0, 0});
        bool opened = false;
        h.term->SetEmptyQueueHook([&] { opened = opened || h.term->Contains("Fileareas"); });
        h.term->PushMouse(TermInput::MouseAction::Down, at.x, at.y, mbLeftButton, false);
        h.term->PushMouse(TermInput::MouseAction::Up, at.x, at.y, 0, false);
        h.program->Run();
        EXPECT_EQ(opened, withAreas);
    }
}

}  // namespace
}  // namespace nivra::test
