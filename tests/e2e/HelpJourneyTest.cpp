// Context help in a real terminal: F1 on the empty main screen, F1 inside
// the help window (no second window), following references and going
// back with Alt+F1 (also with help closed), and F1 in a dialog. The help file is the one the build
// compiled beside the program, found there as an installed one is.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::string kHelpTitle = "\u2550 Help \u2550";  // "═ Help ═" on the window's frame

// Polls until the screen's colours differ from `before`, as they do when a
// key has moved a highlight (the text alone stays the same).
bool WaitForColoursToChange(TmuxSession& s, const std::string& before, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (s.ScreenWithAttributes() != before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(HelpJourney, MainScreenReferencesBackAndADialog) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.Write("nivra.cfg", "[FREQ]\nCPS 2000\n");
    TmuxSession s(BuiltFile("nivra"), {.workDir = dir.Path()});
    ASSERT_TRUE(s.Started());
    // No list named: the open dialog comes up; leave it for the empty desktop.
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();

    s.SendKeys({"F1"});
    ASSERT_TRUE(s.WaitForText("The main screen")) << s.Screen();
    EXPECT_EQ(Count(s.Screen(), kHelpTitle), 1) << s.Screen();

    // F1 again inside help: still one window. Tab selects the next
    // reference, so the colours change once F1 was read; the topic is
    // still the same.
    const std::string before = s.ScreenWithAttributes();
    s.SendKeys({"F1"});
    s.SendKeys({"Tab"});
    ASSERT_TRUE(WaitForColoursToChange(s, before)) << s.Screen();
    EXPECT_NE(s.Screen().find("The main screen"), std::string::npos) << s.Screen();
    EXPECT_EQ(Count(s.Screen(), kHelpTitle), 1) << s.Screen();
    s.SendKeys({"BTab"});

    // Follow the first reference (the menu bar), then its second (the File menu).
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("The menu bar")) << s.Screen();
    s.SendKeys({"Tab", "Enter"});
    ASSERT_TRUE(s.WaitForText("The File menu")) << s.Screen();
    // Back one topic.
    s.SendKeys({"M-F1"});
    ASSERT_TRUE(s.WaitForText("The menu bar")) << s.Screen();
    EXPECT_TRUE(s.WaitForTextGone("The File menu")) << s.Screen();

    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone(kHelpTitle)) << s.Screen();

    // Help closed, Alt+F1 opens it where it was, and goes on back through
    // the run's topics to the one F1 opened.
    s.SendKeys({"M-F1"});
    ASSERT_TRUE(s.WaitForText("The menu bar")) << s.Screen();
    EXPECT_EQ(Count(s.Screen(), kHelpTitle), 1) << s.Screen();
    s.SendKeys({"M-F1"});
    ASSERT_TRUE(s.WaitForText("The File menu")) << s.Screen();
    s.SendKeys({"M-F1"});
    ASSERT_TRUE(s.WaitForTextGone("The File menu")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("The menu bar")) << s.Screen();
    s.SendKeys({"M-F1"});
    ASSERT_TRUE(s.WaitForText("The main screen")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone(kHelpTitle)) << s.Screen();

    // F1 in a dialog shows the dialog's topic over it.
    s.SendKeys({"F3"});
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendKeys({"F1"});
    ASSERT_TRUE(s.WaitForText("Type a file name")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone(kHelpTitle)) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();

    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
