// "Search all lists" in a real terminal over the real boards' lists of the
// shared corpus: Ctrl+F7, the text, a directory (DEFAULTDIR), the results,
// and Enter opening the first hit's list on its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// 1-based number of the first line holding `text` in any case, 0 if none.
int FirstLineWith(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (Lower(line).find(text) != std::string::npos) return n;
    return 0;
}

TEST(SearchAllJourney, SearchTheRealListsForNodelistAndOpenAHit) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    NIVRA_SKIP_WITHOUT_SHARED();
    const std::string real = SharedCorpusDir() + "/real";
    // Sorted by board, the first hit is the first list (by name) that has one.
    const std::string first = real + "/bigdreams-170-609-listem.txt";
    const int line = FirstLineWith(first, "nodelist");
    ASSERT_GT(line, 0) << "the corpus has changed: no nodelist in " << first;

    TempDir dir;
    dir.Write("nivra.cfg", "[DIRECTORY]\nDEFAULTDIR " + real + "\n");
    TmuxSession s(BuiltFile("nivra"), {.cols = 100, .rows = 30, .workDir = dir.Path()});
    ASSERT_TRUE(s.Started());
    // With no list named, the open dialog comes first.
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();

    s.SendKeys({"C-F7"});
    ASSERT_TRUE(s.WaitForText("Search all lists")) << s.Screen();
    s.SendLiteral("nodelist");
    s.SendKeys({"M-d"});  // lists in the directory, DEFAULTDIR already there
    EXPECT_TRUE(s.WaitForText(real.substr(0, 30))) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("\"nodelist\": ", 20000)) << s.Screen();
    EXPECT_TRUE(s.WaitForText("bigdreams-170-609-listem")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("psychotronic")) << s.Screen();

    s.SendKeys({"Enter"});
    // A newly opened list settles its board: the notice of no areas and
    // the To dialog, each closed with Enter.
    ASSERT_TRUE(s.WaitForText("No fileareas found!")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Set address To:")) << s.Screen();
    std::ostringstream status;
    status << "Line " << std::string(std::max(0, 5 - static_cast<int>(std::to_string(line).size())), ' ')
           << line << "/";
    EXPECT_TRUE(s.WaitForText(status.str())) << status.str() << "\n" << s.Screen();
    EXPECT_TRUE(s.WaitForText("Nodelist         NODELIST.*")) << s.Screen();

    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
