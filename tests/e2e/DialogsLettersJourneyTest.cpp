// File names with letters code page 866 lacks in a real terminal: typed in
// the open dialog's name line, named by "File not found" in their letters,
// and a list stored decomposed (as macOS tools write "Å") opened by the
// letters typed, its window titled composed.

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

TEST(LettersJourney, TypedNamesNamedByTheBoxAndADecomposedListOpened) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_TRUE(dir.Write("work/nivra.cfg", "[INTERFACE]\n"));
    ASSERT_TRUE(dir.Write("work/M\u00e5l/A\u030aA\u0308O\u0308.lst",
                          "Welcome, 2:5020/1234\nAREA.ZIP   10K 01-01-97  Board file\n"));

    TmuxOptions o;
    o.workDir = dir.File("work");
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s("exec '" + BuiltFile("nivra") + "' /Cnivra.cfg", o);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("M\u00e5l/")) << s.Screen();

    s.SendLiteral("M\u00e5l/\u00d6rn.lst");
    EXPECT_TRUE(s.WaitForText("M\u00e5l/\u00d6rn.lst")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("File not found")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("/M\u00e5l/\u00d6rn.lst")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("File not found")) << s.Screen();

    s.SendKeys({"C-y"});
    s.SendLiteral("M\u00e5l/\u00c5\u00c4\u00d6.lst");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("AREA.ZIP   10K 01-01-97  Board file")) << s.Screen();
    if (s.WaitForText("No fileareas found!", 2000)) s.SendKeys({"Enter"});
    if (s.WaitForText("Set address To:", 2000)) s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForText("\u00c5\u00c4\u00d6.lst")) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
