// A list opened from the command line in a real terminal: the To dialog,
// paging, the last line, a search, Cyrillic text and box-drawing area
// frames from a code page 866 list, and quitting.

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

// cp866 bytes of the few non-ASCII characters the fixture uses.
const std::string kTopLeft = "\xC9", kTopRight = "\xBB", kBottomLeft = "\xC8", kBottomRight = "\xBC";
const std::string kHorizontal = "\xCD", kVertical = "\xBA";
// "Утилиты" and "Игры" in code page 866.
const std::string kUtilities = "\x93\xE2\xA8\xAB\xA8\xE2\xEB";
const std::string kGames = "\x88\xA3\xE0\xEB";

std::string Frame(const std::string& name) {
    const std::string bar(30, kHorizontal[0]);
    std::string middle = kVertical + " Area: " + name;
    return kTopLeft + bar + kTopRight + "\n" + middle + "\n" + kBottomLeft + bar + kBottomRight + "\n";
}

std::string Files(const std::string& prefix, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += prefix + std::to_string(i) + ".ZIP   " + std::to_string(1000 + i) + " 01-02-98 " + kUtilities +
               " " + std::to_string(i) + "\n";
    return out;
}

struct Fixture {
    TempDir dir;
    Fixture() {
        dir.Write("areas.tpl", "[TEMPLATE box]\n" + kTopLeft + "~C\n" + kVertical + " Area: ~A:20~i\n" +
                                   kBottomLeft + "~C\n[END]\n");
        dir.Write("nivra.cfg", "[DIRECTORY]\nAREATPL areas.tpl\n[FREQ]\nCPS 2000\n");
        dir.Write("LIST.TXT", "Welcome to the Test BBS, 2:5020/1234\n\n" + Frame("UTILS " + kUtilities) +
                                  Files("UTIL", 40) + Frame("GAMES " + kGames) + Files("GAME", 40) +
                                  "LAST.ZIP    999 12-12-99 The very last file\n");
    }
};

TEST(ViewerJourney, OpenPageSearchAndQuit) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    Fixture f;
    TmuxSession s(BuiltFile("nivra") + " LIST.TXT", {.workDir = f.dir.Path()});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("2:5020/1234")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("LIST.TXT \u2550\u2550> 2:5020/1234")) << s.Screen();

    // cp866 text and the board's box frames as UTF-8 glyphs.
    EXPECT_TRUE(s.WaitForText("\u2554\u2550\u2550\u2550")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("\u2551 Area: UTILS \u0423\u0442\u0438\u043b\u0438\u0442\u044b")) << s.Screen();

    s.SendKeys({"PageDown"});
    // A page is the 21 rows of the window: the focus moves from line 1 to 22.
    EXPECT_TRUE(s.WaitForText("Line    22/90")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("UTIL17.ZIP   1017 Bytes")) << s.Screen();
    s.SendKeys({"C-PageDown"});
    ASSERT_TRUE(s.WaitForText("LAST.ZIP    999")) << s.Screen();
    // The OS/2 build counts the empty line after the final line feed.
    EXPECT_TRUE(s.WaitForText("90/90")) << s.Screen();  // the status line's line counter

    // Search from the top for a game: F7, type, Enter.
    s.SendKeys({"C-PageUp", "F7"});
    ASSERT_TRUE(s.WaitForText("Search")) << s.Screen();
    s.SendKeys({"End"});
    for (int i = 0; i < 20; ++i) s.SendKeys({"BSpace"});
    s.SendLiteral("GAME17.");
    s.SendKeys({"Enter"});
    EXPECT_TRUE(s.WaitForTextGone("String")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("GAME17.ZIP")) << s.Screen();

    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// A regular-expression search in one run; the next run's Find offers its
// text from the history file, and the tag-mask history is kept as well.
TEST(ViewerJourney, ExpressionSearchAndItsTextInTheNextRun) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    Fixture f;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"NIVRA_HISTORY", f.dir.File("state/history")}};
    {
        TmuxSession s(BuiltFile("nivra") + " LIST.TXT", {.workDir = f.dir.Path(), .env = env});
        ASSERT_TRUE(s.Started());
        ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForText("LIST.TXT \u2550\u2550> 2:5020/1234")) << s.Screen();
        s.SendKeys({"F7"});
        ASSERT_TRUE(s.WaitForText("Regular expression")) << s.Screen();
        s.SendKeys({"End"});
        for (int i = 0; i < 20; ++i) s.SendKeys({"BSpace"});
        s.SendLiteral("game3[5-9]\\.z");
        s.SendKeys({"M-e"});  // the box
        s.SendKeys({"Enter"});
        EXPECT_TRUE(s.WaitForTextGone("String")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("GAME35.ZIP   1035 Bytes")) << s.Screen();
        s.SendKeys({"M-x"});
        EXPECT_TRUE(s.WaitForExit()) << s.Screen();
    }
    EXPECT_NE(f.dir.Read("state/history").find("101\tgame3[5-9]\\\\.z\n"), std::string::npos)
        << f.dir.Read("state/history");
    TmuxSession s(BuiltFile("nivra") + " LIST.TXT", {.workDir = f.dir.Path(), .env = env});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    s.SendKeys({"Enter"});
    s.SendKeys({"F7"});
    EXPECT_TRUE(s.WaitForText("game3[5-9]\\.z")) << s.Screen();
    s.SendKeys({"Escape", "M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

TEST(ViewerJourney, ListThatCannotBeReadLeavesNoWindow) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    Fixture f;
    TmuxSession s(BuiltFile("nivra") + " MISSING.TXT", {.workDir = f.dir.Path()});
    ASSERT_TRUE(s.Started());
    EXPECT_TRUE(s.WaitForText("MISSING.TXT")) << s.Screen();
    s.SendKeys({"Enter"});
    EXPECT_TRUE(s.WaitForTextGone("MISSING.TXT")) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// A list large enough to be shown before it is whole: its first screen,
// then, once it is read, the To dialog with the header's address, and the
// whole list's last line and line count.
TEST(ViewerJourney, LargeListShowsAtOnceThenTheWholeList) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    Fixture f;
    std::string list = "Files of the Big Board, 2:5020/77\n\n" + Frame("UTILS " + kUtilities);
    const int files = 100000;
    list += Files("UTIL", files) + Frame("GAMES " + kGames) + "LAST.ZIP    999 12-12-99 The very last file\n";
    ASSERT_GT(list.size(), std::size_t{4} << 20);
    f.dir.Write("BIG.TXT", list);
    const int lines = 2 + 3 + files + 3 + 1 + 1;  // the OS/2 build counts the line after the final line feed
    TmuxSession s(BuiltFile("nivra") + " BIG.TXT", {.workDir = f.dir.Path()});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Files of the Big Board", 30000)) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Set address To:", 30000)) << s.Screen();
    EXPECT_TRUE(s.WaitForText("2:5020/77")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Set address To:")) << s.Screen();
    s.SendKeys({"C-PageDown"});
    EXPECT_TRUE(s.WaitForText("LAST.ZIP    999")) << s.Screen();
    EXPECT_TRUE(s.WaitForText(std::to_string(lines) + "/" + std::to_string(lines))) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit(30000)) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
