// The screen in a real terminal: a terminal too small for the
// program, and one just big enough (below the minimum the screen says so;
// at the minimum a fixed dialog that does not fit is moved and shrunk so
// that its buttons show); disabled menu items without colours; presses in
// a list window after a menu was open; keys typed ahead, keys without a
// keypad and letters bound in [KEYS].

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

// A list of one file in one area, whose header names its board, and a
// configuration with `extra` appended; the command line that opens it.
std::string WriteOneFileList(TempDir& dir, const std::string& extra = "") {
    dir.Write("LIST.TXT", "Welcome to the Test BBS, 2:5020/1234\nArea: Utils\nF1.ZIP 1000 01-02-98 file\n");
    dir.Write("areas.tpl", "[TEMPLATE plain]\nArea: ~A\n[END]\n");
    dir.Write("nivra.cfg", "[DIRECTORY]\nAREATPL areas.tpl\n[FREQ]\nCPS 2000\n" + extra);
    return BuiltFile("nivra") + " LIST.TXT";
}

TEST(ScreenJourney, TooSmallThenJustBigEnough) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    std::string list = "Welcome to the Test BBS, 2:5020/1234\n";
    for (const char* area : {"Utils", "Games"}) {
        list += std::string("Area: ") + area + "\n";
        for (int i = 1; i <= 15; ++i) list += "F" + std::to_string(i) + ".ZIP 1000 01-02-98 file\n";
    }
    dir.Write("LIST.TXT", list);
    dir.Write("areas.tpl", "[TEMPLATE plain]\nArea: ~A\n[END]\n");
    dir.Write("nivra.cfg", "[DIRECTORY]\nAREATPL areas.tpl\n[FREQ]\nCPS 2000\n");
    TmuxSession s(BuiltFile("nivra") + " LIST.TXT", {.cols = 40, .rows = 12, .workDir = dir.Path()});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("The terminal is too small.")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("It needs 66 x 22, it has 40 x 12.")) << s.Screen();

    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    EXPECT_TRUE(s.WaitForTextGone("too small")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Set address To:")) << s.Screen();

    // Keys are dropped while the terminal is too small.
    s.Resize(80, 12);
    ASSERT_TRUE(s.WaitForText("The terminal is too small.")) << s.Screen();
    s.SendKeys({"C-a"});
    s.Resize(66, 22);
    ASSERT_TRUE(s.WaitForTextGone("too small")) << s.Screen();
    // A key read after it shows that Ctrl+A had its turn.
    s.SendKeys({"Down"});
    ASSERT_TRUE(s.WaitForText("Line     2/")) << s.Screen();
    EXPECT_EQ(s.Screen().find("Fileareas"), std::string::npos) << s.Screen();

    // "Fileareas" is 70 wide: on 66 columns it is shrunk to what its
    // controls need, and its buttons are in sight.
    s.SendKeys({"C-a"});
    ASSERT_TRUE(s.WaitForText("Fileareas")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Cancel")) << s.Screen();
    int x = 0, y = 0;
    ASSERT_TRUE(s.Find("Cancel", x, y)) << s.Screen();
    EXPECT_LE(x + 6, 66) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Games")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone("Fileareas")) << s.Screen();

    // The notice says how to leave, and Alt+X does.
    s.Resize(40, 12);
    ASSERT_TRUE(s.WaitForText("Alt+X to quit")) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// An Enter typed while the program starts, before "Set address To:" is
// up, is kept and answers that dialog, as in any terminal program.
TEST(ScreenJourney, KeysTypedAheadReachTheDialogThatComesUp) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    const std::string run = WriteOneFileList(dir);
    TmuxSession s(run, {.workDir = dir.Path()});
    ASSERT_TRUE(s.Started());
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("LIST.TXT \u2550\u2550> 2:5020/1234")) << s.Screen();
    EXPECT_EQ(s.Screen().find("Set address To:"), std::string::npos) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// Without colours (NO_COLOR) the Search menu's items, disabled while no
// list is open, are underlined; the enabled ones of the File menu are not.
TEST(ScreenJourney, DisabledMenuItemsShowWithoutColours) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.Write("nivra.cfg", "[FREQ]\nCPS 2000\n");
    TmuxSession s("env NO_COLOR=1 " + BuiltFile("nivra"), {.workDir = dir.Path()});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();
    auto rowWith = [&](const std::string& text) {
        std::istringstream in(s.ScreenWithAttributes());
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) return line;
        return std::string();
    };
    // An underline switched on somewhere before the text in its row.
    auto underlined = [&](const std::string& text) {
        const std::string row = rowWith(text);
        const size_t at = row.find(text);
        const std::string before = row.substr(0, at == std::string::npos ? 0 : at);
        return before.find("\x1b[4m") != std::string::npos || before.find(";4m") != std::string::npos ||
               before.find("[4;") != std::string::npos;
    };
    s.SendKeys({"M-s"});
    ASSERT_TRUE(s.WaitForText("Search again")) << s.Screen();
    EXPECT_TRUE(underlined("Search again")) << testing::PrintToString(rowWith("Search again"));
    EXPECT_TRUE(underlined("Go to line")) << testing::PrintToString(rowWith("Go to line"));
    s.SendKeys({"Escape", "M-f"});
    ASSERT_TRUE(s.WaitForText("Change dir")) << s.Screen();
    EXPECT_FALSE(underlined("Change dir")) << testing::PrintToString(rowWith("Change dir"));
    s.SendKeys({"Escape", "Escape", "M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// After a menu box was open and closed, a click on a row of the list
// window focuses that row.
TEST(ScreenJourney, ClicksReachTheListAfterAMenu) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    std::string list = "Welcome to the Test BBS, 2:5020/1234\n";
    for (int i = 1; i <= 30; ++i) list += "F" + std::to_string(i) + ".ZIP 1000 01-02-98 file\n";
    dir.Write("LIST.TXT", list);
    dir.Write("nivra.cfg", "[FREQ]\nCPS 2000\n");
    TmuxSession s(BuiltFile("nivra") + " LIST.TXT", {.workDir = dir.Path()});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("No fileareas found!")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Set address To:")) << s.Screen();
    s.SendKeys({"F10", "Enter"});
    ASSERT_TRUE(s.WaitForText("About")) << s.Screen();
    s.SendKeys({"Escape", "Escape"});
    ASSERT_TRUE(s.WaitForTextGone("About")) << s.Screen();
    int x = 0, y = 0;
    ASSERT_TRUE(s.Find("F5.ZIP", x, y)) << s.Screen();
    s.Click(x + 2, y);
    EXPECT_TRUE(s.WaitForText("Line     6/32")) << s.Screen();  // the status line follows the focus
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// Without a keypad: the main keyboard's + and - and the Freq menu reach
// Select/Unselect by mask, and a [KEYS] line naming a plain letter works.
TEST(ScreenJourney, KeysWithoutAKeypadAndLetterBindings) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    const std::string run = WriteOneFileList(dir, "[KEYS]\nKEY MAIN Q EXIT\n");
    TmuxSession s(run, {.workDir = dir.Path()});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("LIST.TXT \u2550\u2550> 2:5020/1234")) << s.Screen();
    for (const char* key : {"+", "-"}) {
        SCOPED_TRACE(key);
        s.SendLiteral(key);
        ASSERT_TRUE(s.WaitForText(std::string(key) == "+" ? "Select files" : "Unselect files")) << s.Screen();
        s.SendKeys({"Escape"});
        ASSERT_TRUE(s.WaitForTextGone("elect files")) << s.Screen();
    }
    s.SendKeys({"M-q"});
    ASSERT_TRUE(s.WaitForText("Unselect by mask")) << s.Screen();
    s.SendKeys({"s"});
    ASSERT_TRUE(s.WaitForText("Select files")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone("Select files")) << s.Screen();
    s.SendLiteral("q");
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// The arrows move between the buttons of a question: Right, Enter in
// "Create 1 freqs ?" is No, and nothing is written.
TEST(ScreenJourney, RightThenEnterInAQuestionIsTheNextButton) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    const std::string run =
        WriteOneFileList(dir, "MODE NETMAIL\nNETMAILPATH netmail\nADDRESS 2:5020/9999.7\n");
    dir.Write("netmail/.keep", "");
    TmuxSession s(run, {.workDir = dir.Path(), .env = {{"XDG_STATE_HOME", dir.File("state")}}});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("LIST.TXT \u2550\u2550> 2:5020/1234")) << s.Screen();
    s.SendKeys({"Down", "Down", "Space"});
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForText("Create 1 freqs ?")) << s.Screen();
    s.SendKeys({"Right", "Enter"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    for (const auto& e : std::filesystem::directory_iterator(dir.File("netmail")))
        EXPECT_EQ(e.path().filename(), ".keep") << "written: " << e.path();
}

}  // namespace
}  // namespace nivra::test
