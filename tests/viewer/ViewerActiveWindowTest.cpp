// Several lists at once: the status line follows the viewer of the active
// window through rearranging and closing, and only that viewer runs its
// idle work, so start-up dialogs come one window at a time and never over
// another window's error box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ViewerHarness.h"
#include "platform/Profile.h"

namespace nivra::test {
namespace {

// Twenty lines, and five: the line count on the status line tells them apart.
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "F" + std::to_string(i) + ".ZIP 1000 01-01-98 file\n";
    return text;
}

class ActiveWindow : public ::testing::Test {
protected:
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;
    TFileWindow* first = nullptr;
    TFileWindow* second = nullptr;

    // Two windows, the second on top; both past their start-up unless asked.
    void OpenBoth(bool started = true) {
        first = h.Open("LONG.TXT", Lines(20));
        second = h.Open("SHORT.TXT", Lines(5));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        first->Viewer()->IdleSeen = started;
        second->Viewer()->IdleSeen = started;
    }
    // What the status line says: focused line and line count.
    std::pair<int32_t, int32_t> Shown() const { return {h.status->Info.Line, h.status->Info.Lines}; }

    // Records the start-up and error texts in the order they come up.
    std::vector<std::string> seen;
    void WatchDialogs() {
        h.term->SetEmptyQueueHook([this] { Note(); });
    }
    void Note() {
        for (const char* text : {"No fileareas found!", "Set address To:", "Error reading file"})
            if (h.term->Contains(text) && std::find(seen.begin(), seen.end(), text) == seen.end())
                seen.emplace_back(text);
    }
};

TEST_F(ActiveWindow, RearrangingKeepsTheActiveViewerOnTheStatusLine) {
    using Arrange = void (*)(TDesktop&);
    const struct {
        const char* name;
        Arrange arrange;
    } cases[] = {
        {"tile", [](TDesktop& d) { d.Tile(d.GetExtent()); }},
        {"cascade", [](TDesktop& d) { d.Cascade(d.GetExtent()); }},
    };
    OpenBoth();
    first->Select();
    for (int i = 0; i < 11; ++i) h.Key(kbDown);
    h.Idle();
    ASSERT_EQ(Shown(), std::make_pair(12, 20));
    second->Select();
    h.Idle();
    ASSERT_EQ(Shown(), std::make_pair(1, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*TProgram::deskTop);
        EXPECT_EQ(Shown(), std::make_pair(1, 5));
        // The background viewer follows its new size all the same.
        EXPECT_EQ(first->Viewer()->size.x, first->size.x - 2);
    }
}

TEST_F(ActiveWindow, ClosingOneWindowLeavesTheShownViewerOnTheStatusLine) {
    const struct {
        const char* name;
        bool closeTop;  // the active window, or the one behind it
    } cases[] = {{"close the active window", true}, {"close the window behind", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBoth();
        TFileWindow* kept = c.closeTop ? first : second;
        kept->Viewer()->FocusItemNum(3);
        kept->Viewer()->UpdateIndicator();
        TProgram::deskTop->Destroy(c.closeTop ? second : first);
        EXPECT_TRUE(kept->Viewer()->GetState(sfActive));
        EXPECT_EQ(Shown(), std::make_pair(4, kept->Viewer()->Range));
        EXPECT_NE(h.status->Info.Name, "No file loaded");
        TProgram::deskTop->Destroy(kept);
        EXPECT_EQ(h.status->Info.Name, "No file loaded");
    }
}

TEST_F(ActiveWindow, AListThatFailsToOpenLeavesTheShownViewerOnTheStatusLine) {
    TFileWindow* w = h.Open("LONG.TXT", Lines(20));
    ASSERT_NE(w, nullptr);
    w->Viewer()->IdleSeen = true;
    w->Viewer()->FocusItemNum(6);
    w->Viewer()->UpdateIndicator();
    EXPECT_EQ(h.OpenPath(h.dir.File("MISSING.TXT")), nullptr);
    EXPECT_EQ(Shown(), std::make_pair(7, 20));
}

TEST_F(ActiveWindow, OnlyTheActiveViewerRunsItsIdleWork) {
    OpenBoth(false);
    WatchDialogs();
    h.Idle();
    EXPECT_FALSE(first->Viewer()->IdleSeen);
    EXPECT_TRUE(second->Viewer()->IdleSeen);
    EXPECT_EQ(seen, (std::vector<std::string>{"No fileareas found!", "Set address To:"}));
    EXPECT_EQ(Shown(), std::make_pair(1, 5));

    // A move in the background window does not reach the status line.
    first->Viewer()->FocusItemNum(9);
    h.Idle();
    EXPECT_EQ(Shown(), std::make_pair(1, 5));

    // The background window starts when it comes to the front.
    seen.clear();
    first->Select();
    h.Idle();
    EXPECT_TRUE(first->Viewer()->IdleSeen);
    EXPECT_EQ(seen, (std::vector<std::string>{"No fileareas found!", "Set address To:"}));
    EXPECT_EQ(Shown(), std::make_pair(10, 20));
}

TEST_F(ActiveWindow, StartUpWaitsWhileAnotherListsErrorBoxIsUp) {
    TFileWindow* w = h.Open("LONG.TXT", Lines(20));
    ASSERT_NE(w, nullptr);
    // The idle cycles run while the error box waits for its OK, as the
    // application's idle does it.
    bool idled = false;
    h.term->SetEmptyQueueHook([&] {
        Note();
        if (idled || !h.term->Contains("Error reading file")) return;
        idled = true;
        h.Idle();
        Note();
    });
    EXPECT_EQ(h.OpenPath(h.dir.File("MISSING.TXT")), nullptr);
    EXPECT_TRUE(idled);
    EXPECT_FALSE(w->Viewer()->IdleSeen);
    EXPECT_EQ(seen, (std::vector<std::string>{"Error reading file"}));
    // Once the box is gone the window starts.
    h.Idle();
    EXPECT_TRUE(w->Viewer()->IdleSeen);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Error reading file", "No fileareas found!", "Set address To:"}));
}

}  // namespace
}  // namespace nivra::test
