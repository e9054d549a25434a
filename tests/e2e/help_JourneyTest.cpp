// Context help in a real terminal: F1 on the empty main screen, F1 inside
// the help window (no second window), following references and going
// back with Alt+F1 (also with help closed), and F1 in a dialog. The help file is the one the build
// compiled beside the program, found there as an installed one is.

#include <gtest/gtest.h>

#include <string>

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

    // F1 again inside help: still one window.
    s.SendKeys({"F1"});
    // Tab selects the next reference, so the screen changes once F1 was
    // read; the topic is still the same.
    s.SendKeys({"Tab", "BTab"});
    EXPECT_FALSE(s.WaitForTextGone("The main screen", 800)) << s.Screen();
    EXPECT_EQ(Count(s.Screen(), kHelpTitle), 1) << s.Screen();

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
