// A real CP437 board list in a real terminal: the Swedish letters that code
// page 866 lacks reach the screen as themselves, the boxes line up, and
// "Filelist info" names the guessed page, and the search takes its letters.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

TEST(CodePageJourney, SwedishListShowsItsOwnLetters) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    NIVRA_SKIP_WITHOUT_SHARED();
    const std::string real = SharedCorpusDir() + "/real/nevernever-febbs-2-200-509.txt";
    ASSERT_TRUE(std::filesystem::exists(real)) << real;
    TempDir dir;
    std::filesystem::copy_file(real, dir.File("TOTLIST.TXT"));
    TmuxOptions o{.workDir = dir.Path()};
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s(BuiltFile("nivra") + " TOTLIST.TXT", o);
    ASSERT_TRUE(s.Started());
    // Without area templates the list has no areas: the warning says so.
    ASSERT_TRUE(s.WaitForText("No fileareas found!")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("No fileareas found!")) << s.Screen();
    if (s.WaitForText("Set address To:", 1500)) s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Set address To:")) << s.Screen();
    // Lines 31 and 38 come into view two pages down.
    s.SendKeys({"PageDown", "PageDown"});
    ASSERT_TRUE(s.WaitForText("Line    43/2282")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("filerna i filareorna. V\u00e5r m\u00e5ls\u00e4ttning \u00e4r dock att"))
        << s.Screen();
    EXPECT_TRUE(s.WaitForText("filerna skall h\u00e5lla h\u00f6g klass")) << s.Screen();
    // The area frame: 437's mixed single/double corners.
    EXPECT_TRUE(s.WaitForText("\u2552\u2550\u2550\u2550")) << s.Screen();
    // Shift+F10: Filelist info names the page the guess chose.
    s.SendKeys({"S-F10"});
    ASSERT_TRUE(s.WaitForText("Filelist info")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Code page: 437 (guessed)")) << s.Screen();
    s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForTextGone("Filelist info")) << s.Screen();
    // F7 from the top: the Swedish letters typed on the terminal show in the
    // dialog and find the line that has them (49, TXTLISTA.LZH).
    s.SendKeys({"C-PageUp", "F7"});
    ASSERT_TRUE(s.WaitForText("String")) << s.Screen();
    s.SendKeys({"End"});
    for (int i = 0; i < 20; ++i) s.SendKeys({"BSpace"});
    s.SendLiteral("L\u00e5dvis");
    EXPECT_TRUE(s.WaitForText("L\u00e5dvis")) << s.Screen();
    s.SendKeys({"Enter"});
    EXPECT_TRUE(s.WaitForTextGone("String")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Line    49/2282")) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
