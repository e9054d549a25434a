// The progress and message boxes on the desktop: centred, caption on the
// first inner row, the bar in the middle, gone without a trace afterwards.

#include <gtest/gtest.h>

#include "ViewerHarness.h"
#include "support/GoldenScreen.h"
#include "viewer/ProgressWindow.h"

namespace nivra::test {
namespace {

TEST(ProgressWindow, CentredWithCaptionAndBar) {
    ViewerHarness h;
    auto* w = static_cast<TProgressWindow*>(TMessageWindow::ShowOnDesktop(
        std::make_unique<TProgressWindow>(TRect(0, 4, 50, 10), "Loading file", pfBar | pfNumbers)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->origin.x, 15);
    w->SetProgress(500, 1000);
    h.Show();
    // Desktop row 4 is screen row 5; the caption is centred on inner row 1.
    const std::string bar = "  50 " + std::string(20, '\xB2') + std::string(20, '\xB0');
    EXPECT_EQ(w->ProgressText, bar);
    EXPECT_TRUE(ScreenMatches(*h.term, {"Loading file"}, 34, 6)) << ScreenDump(*h.term);
    EXPECT_TRUE(h.term->Contains(bar));
    TMessageWindow::RemoveFromDesktop(w);
    h.Show();
    EXPECT_FALSE(h.term->Contains("Loading file"));
}

TEST(MessageWindow, FormatsItsTextAndTakesNoEvents) {
    ViewerHarness h;
    TMessageWindow* w = TMessageWindow::ShowOnDesktop(std::make_unique<TMessageWindow>(
        TRect(20, 5, 60, 10), "\r\x03Searching for \"%s\"", std::vector<TFormatArg>{std::string("FILE")}));
    ASSERT_NE(w, nullptr);
    h.Show();
    EXPECT_TRUE(h.term->Contains("Searching for \"FILE\"")) << ScreenDump(*h.term);
    TEvent key = TEvent::Key(kbEnter);
    w->HandleEvent(key);
    EXPECT_EQ(key.what, evKeyDown);
    EXPECT_FALSE(w->options & ofSelectable);
    TMessageWindow::RemoveFromDesktop(w);
}

}  // namespace
}  // namespace nivra::test
