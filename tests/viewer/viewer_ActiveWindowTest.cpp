// Several lists at once: the status line follows the viewer of the active
// window through rearranging and closing, and only that viewer runs its
// idle work, so start-up dialogs come one window at a time and never over
// another window's error box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "viewer_Harness.h"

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

}  // namespace
}  // namespace nivra::test
