// The UI layer through a real terminal: a menu opened by F10 and by a click,
// a message box, and a clean exit.

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

// Runs the demo in a tmux session, feeds it keys and clicks, and judges it by the text on screen
// and its exit status. StartDemo returns a session only once "File" is on screen, so a test can
// send input at once; on failure it records the screen and returns null, which the caller must
// assert on before going further. Waits for text to appear or vanish keep the later steps in order
// with the demo's redrawing.
std::unique_ptr<TmuxSession> StartDemo(const TempDir& dir) {
    TmuxOptions o;
    o.workDir = dir.Path();
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    auto s = std::make_unique<TmuxSession>(std::string("exec '") + NIVRA_UI_DEMO + "'", o);
    if (!s->Started() || !s->WaitForText("File")) {
        ADD_FAILURE() << "demo did not start\n" << s->Screen();
        return nullptr;
    }
    return s;
}

TEST(UiLayerE2E, MenuByKeyboardShowsMessageBoxAndExits) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    auto s = StartDemo(dir);
    ASSERT_TRUE(s);
    // F10 selects the bar; Down drops the first menu.
    s->SendKeys({"F10"});
    s->SendKeys({"Down"});
    ASSERT_TRUE(s->WaitForText("Message")) << s->Screen();
    s->SendKeys({"Enter"});
    ASSERT_TRUE(s->WaitForText("Hello from the demo")) << s->Screen();
    EXPECT_NE(s->Screen().find("Information"), std::string::npos) << s->Screen();
    EXPECT_NE(s->Screen().find("OK"), std::string::npos);
    s->SendKeys({"Enter"});
    ASSERT_TRUE(s->WaitForTextGone("Hello from the demo")) << s->Screen();
    s->SendKeys({"M-x"});
    ASSERT_TRUE(s->WaitForExit()) << s->Screen();
    EXPECT_EQ(s->ExitStatus(), 0);
}

TEST(UiLayerE2E, MenuByMouseClick) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    auto s = StartDemo(dir);
    ASSERT_TRUE(s);
    int x = 0, y = 0;
    ASSERT_TRUE(s->Find("Window", x, y)) << s->Screen();
    // The click below uses row 0 outright, so the word found must be the one on the top row.
    ASSERT_EQ(y, 0);
    s->Click(x + 1, 0);
    ASSERT_TRUE(s->WaitForText("Cascade")) << s->Screen();
    s->SendKeys({"Escape"});
    ASSERT_TRUE(s->WaitForTextGone("Cascade")) << s->Screen();
    // File > Exit by clicks.
    ASSERT_TRUE(s->Find("File", x, y));
    s->Click(x + 1, y);
    ASSERT_TRUE(s->WaitForText("Exit")) << s->Screen();
    // Find overwrites x and y, so the click lands one column inside "Exit" and no longer on
    // "File".
    ASSERT_TRUE(s->Find("Exit", x, y));
    s->Click(x + 1, y);
    ASSERT_TRUE(s->WaitForExit()) << s->Screen();
    EXPECT_EQ(s->ExitStatus(), 0);
}

}  // namespace
}  // namespace nivra::test
