// How the program takes its command line in a real terminal, where an
// absolute path also begins with "/": a list that is named but missing must
// say so, and the lists after it still open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

TEST(QaCommandLine, MissingAbsolutePathIsReportedAndTheNextListOpens) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_TRUE(dir.Write("q.cfg", "[FREQ]\nTO 2:5020/1\n"));
    ASSERT_TRUE(dir.Write("GOOD.TXT", "FILE.ZIP   10K 01-01-97  A file\n"));
    const std::string missing = dir.Path() + "/no-such-dir/MISSING.TXT";
    TmuxOptions o;
    o.workDir = dir.Path();
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s("exec '" + BuiltFile("nivra") + "' /Cq.cfg '" + missing + "' GOOD.TXT", o);
    ASSERT_TRUE(s.Started());

    // Not taken for a switch: the error names the path, and no open dialog
    // stands in for the list that was asked for.
    ASSERT_TRUE(s.WaitForText("Error reading file")) << s.Screen();
    EXPECT_NE(s.Screen().find("MISSING.TXT"), std::string::npos) << s.Screen();
    EXPECT_EQ(s.Screen().find("Open a File"), std::string::npos) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Error reading file")) << s.Screen();

    if (s.WaitForText("No fileareas found!", 3000)) s.SendKeys({"Enter"});
    if (s.WaitForText("Set address To:", 3000)) s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForText("GOOD.TXT")) << s.Screen();
    EXPECT_EQ(s.Screen().find("Open a File"), std::string::npos) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
}  // namespace nivra::test
