// The open dialog in a real terminal: started without a list it comes up
// at once; F3 brings it back, a quick directory leads to the boards'
// lists, and the list chosen there opens in its window. An empty list is
// refused with the dialog left open.

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

TEST(OpenDialogJourney, F3AndAQuickDirectoryOpenAList) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_TRUE(dir.Write("work/nivra.cfg", "[DIRECTORY]\nSHORT BOARDS " + dir.Path() +
                                                "/boards\n[INTERFACE]\nHIGHLIGHT 14 *.LST\n"));
    ASSERT_TRUE(dir.Write("work/LOCAL.TXT", "Area: LOCAL\nLOCAL.ZIP   10K 01-01-97  Local file\n"));
    ASSERT_TRUE(dir.Write("boards/EMPTY.LST", ""));
    ASSERT_TRUE(dir.Write("boards/BBS.LST", "Welcome, 2:5020/1234\nAREA.ZIP   10K 01-01-97  Board file\n"));

    TmuxOptions o;
    o.workDir = dir.File("work");
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s("exec '" + BuiltFile("nivra") + "' /Cnivra.cfg", o);
    ASSERT_TRUE(s.Started());
    // No list named: the dialog is there at once; cancel it.
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("LOCAL.TXT")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();

    s.SendKeys({"F3"});
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    // The quick directory before the directory's own entries, the root last.
    EXPECT_TRUE(s.WaitForText("BOARDS")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("[/]")) << s.Screen();
    // To the list, find the quick directory by typing, and go there.
    s.SendKeys({"M-f"});
    s.SendLiteral("BOA");
    EXPECT_TRUE(s.WaitForText("boards/*.*")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("BBS.LST")) << s.Screen();
    EXPECT_TRUE(s.WaitForTextGone("LOCAL.TXT")) << s.Screen();

    // An empty list is refused and the dialog stays.
    s.SendKeys({"M-f"});
    s.SendLiteral("EMP");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("File is empty")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("File is empty")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Open a File")) << s.Screen();

    s.SendKeys({"M-f"});
    s.SendLiteral("BBS");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("AREA.ZIP   10K 01-01-97  Board file")) << s.Screen();
    if (s.WaitForText("No fileareas found!", 2000)) s.SendKeys({"Enter"});
    if (s.WaitForText("Set address To:", 2000)) s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForText("BBS.LST")) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
