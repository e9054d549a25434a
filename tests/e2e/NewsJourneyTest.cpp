// New files in a real terminal: the sample list as a board's week 1, quit,
// its week 2 (one file renamed, one resized) with the new files coloured
// and counted, the next-new key, the New files window and Enter on its
// row; and nivra-list naming the same lines as the viewer marked. The
// same for a packed list, its row opened in a later run.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SampleJourney.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(NewFilesJourney, WeekOneThenWeekTwoShowsWhatIsNew) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    const std::string sample = std::string(NIVRA_SOURCE_DIR) + "/sample/";
    const std::string week1 = ReadWholeFile(sample + "BBSFILES.TXT");
    ASSERT_NE(week1.find("RAR200.EXE    231K"), std::string::npos);
    ASSERT_NE(week1.find("HIEW600.ZIP   210K"), std::string::npos);
    dir.Write("w1/BBSFILES.TXT", week1);
    dir.Write("w2/BBSFILES.TXT", Replaced(Replaced(week1, "RAR200.EXE    231K", "RAR250.EXE    240K"),
                                          "HIEW600.ZIP   210K", "HIEW600.ZIP   211K"));
    dir.Write("areas.tpl", ReadWholeFile(sample + "areas.tpl"));
    dir.Write("nivra.cfg",
              "[DIRECTORY]\nAREATPL areas.tpl\nCATALOG catalog.db\n"
              "[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n");
    const std::string nivra = BuiltFile("nivra") + " /Cnivra.cfg ";
    {
        TmuxSession s(nivra + "w1/BBSFILES.TXT", {.cols = 100, .rows = 30, .workDir = dir.Path()});
        ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    }
    ASSERT_TRUE(dir.Exists("catalog.db"));
    TmuxSession s(nivra + "w2/BBSFILES.TXT", {.cols = 100, .rows = 30, .workDir = dir.Path()});
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
    ASSERT_TRUE(s.WaitForText("New 2")) << s.Screen();
    // The new files in their colour (light magenta on blue by default),
    // the file before them in the file-name colour.
    const std::string colours = s.ScreenWithAttributes();
    EXPECT_NE(colours.find("\x1b[95mRAR250.EXE"), std::string::npos) << colours;
    EXPECT_NE(colours.find("\x1b[95mHIEW600.ZIP"), std::string::npos) << colours;
    EXPECT_EQ(colours.find("\x1b[95mLHA255.EXE"), std::string::npos) << colours;

    s.SendKeys({"C-n"});
    ASSERT_TRUE(s.WaitForText("Line    14/39")) << s.Screen();
    s.SendKeys({"C-n"});
    ASSERT_TRUE(s.WaitForText("Line    20/39")) << s.Screen();
    s.SendKeys({"C-p"});
    ASSERT_TRUE(s.WaitForText("Line    14/39")) << s.Screen();

    // Area, New files of all boards, since each board's last list.
    s.SendKeys({"M-a"});
    ASSERT_TRUE(s.WaitForText("New files of all boards")) << s.Screen();
    s.SendKeys({"b"});
    ASSERT_TRUE(s.WaitForText("Since (YYYY-MM-DD")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("New files in each board's last list: 2")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("UTILS           \u2502RAR250.EXE     245760 10-20-95")) << s.Screen();
    // Enter on the second row: the list's own window, on that file.
    s.SendKeys({"Down", "Enter"});
    ASSERT_TRUE(s.WaitForText("Line    20/39")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("HIEW600.ZIP   211 KBytes")) << s.Screen();
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();

    // nivra-list agrees with what the viewer marked.
    EXPECT_EQ(Output("cd '" + dir.Path() + "' && '" + BuiltFile("tools/nivra-list") +
                     "' /Cnivra.cfg --new --no-record w2/BBSFILES.TXT"),
              "w2/BBSFILES.TXT\t14\tRAR250.EXE\t245760\t10-20-95\n"
              "w2/BBSFILES.TXT\t20\tHIEW600.ZIP\t216064\t04-04-97\n");
}

// The board sends its list packed: week 1 and week 2 opened from
// BBSFILES.ZIP, and in a later run (the unpacked copies gone with their
// runs) Enter on a New files row unpacks the list again, on the file.
TEST(NewFilesJourney, APackedListsRowOpensInALaterRun) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0)
        GTEST_SKIP() << "zip or unzip not installed";
    TempDir dir;
    const std::string sample = std::string(NIVRA_SOURCE_DIR) + "/sample/";
    const std::string week1 = ReadWholeFile(sample + "BBSFILES.TXT");
    const std::string week2 = Replaced(Replaced(week1, "RAR200.EXE    231K", "RAR250.EXE    240K"),
                                       "HIEW600.ZIP   210K", "HIEW600.ZIP   211K");
    auto pack = [&](const std::string& text) {
        dir.Write("pack/BBSFILES.TXT", text);
        ASSERT_EQ(std::system(("cd '" + dir.Path() +
                               "' && mkdir -p in && rm -f in/BBSFILES.ZIP && "
                               "zip -q -j in/BBSFILES.ZIP pack/BBSFILES.TXT && rm -r pack")
                                  .c_str()),
                  0);
    };
    dir.Write("areas.tpl", ReadWholeFile(sample + "areas.tpl"));
    dir.Write("OTHER.TXT", "Files of another board, 2:5020/1\n\nONE.ZIP 10 01-01-98 x\n");
    dir.Write("nivra.cfg",
              "[DIRECTORY]\nAREATPL areas.tpl\nCATALOG catalog.db\n"
              "[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n"
              "[ARCHIVER]\nEXT .ZIP\nEXTRACT \"unzip -o -j -qq ~A ~F -d ~T\"\n");
    const std::string nivra = BuiltFile("nivra") + " /Cnivra.cfg ";
    for (const std::string* week : {&week1, &week2}) {
        ASSERT_NO_FATAL_FAILURE(pack(*week));
        TmuxSession s(nivra + "in/BBSFILES.ZIP", {.cols = 100, .rows = 30, .workDir = dir.Path()});
        ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
        if (week == &week2) {
            ASSERT_TRUE(s.WaitForText("New 2")) << s.Screen();
        }
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    }
    TmuxSession s(nivra + "OTHER.TXT", {.cols = 100, .rows = 30, .workDir = dir.Path()});
    ASSERT_TRUE(s.WaitForText("No fileareas found!")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("To:   2:5020/1")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("OTHER.TXT \u2550\u2550> 2:5020/1")) << s.Screen();
    s.SendKeys({"M-a"});
    ASSERT_TRUE(s.WaitForText("New files of all boards")) << s.Screen();
    s.SendKeys({"b"});
    ASSERT_TRUE(s.WaitForText("Since (YYYY-MM-DD")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("New files in each board's last list: 2")) << s.Screen();
    s.SendKeys({"Down", "Enter"});
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Line    20/39")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("HIEW600.ZIP   211 KBytes")) << s.Screen();
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
