// The nodelist in a real terminal: the board's name under the address as
// it is typed in the To dialog, and the question before freqs go to a
// board whose nodelist entry takes no file requests.

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

// Runs the program on a copy of the sample list with a four-entry nodelist and follows one freq to
// its request file. The To dialog has to show the matching entry for each address put into it,
// first the proposed one, then two typed ones. The freq is then created twice: the default answer
// leaves it pending with no file on disk, and "n" writes it. Each wait holds back the next keys
// until the screen has caught up.
TEST(NodelistJourney, TheBoardsNameAsTypedAndTheQuestionBeforeCreating) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir, state;
    const std::string sample = std::string(NIVRA_SOURCE_DIR) + "/sample/";
    dir.Write("BBSFILES.TXT", ReadWholeFile(sample + "BBSFILES.TXT"));
    dir.Write("areas.tpl", ReadWholeFile(sample + "areas.tpl"));
    // Node lines take zone and net from the lines above them, so ",42," under Zone 2 and Host 5020
    // is 2:5020/42. Node 9999 lacks the XA that node 42 carries, which is what brings up the
    // question.
    dir.Write("nodelist/NODELIST.004",
              "Zone,2,Europe,Europe,Zone_Sysop,-Unpublished-,300,CM\r\n"
              "Host,5020,Moscow,Moscow,Host_Sysop,7-095-0,9600,CM,XA\r\n"
              ",42,Happy_Board,Moscow,Ivan_Ivanov,7-095-1,9600,CM,XA,IBN\r\n"
              ",9999,Mail_Only_Board,Tver,Olga_Sidorova,7-095-3,9600,CM,MO\r\n\x1a");
    dir.Write("nivra.cfg",
              "[DIRECTORY]\nAREATPL areas.tpl\nNODELIST nodelist\n[FREQ]\nADDRESS 2:5020/9999.7\nMODE BINK\n"
              "BINKOUTBOUND out\n[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n"
              "[KEYS]\nKEY MAIN ALT-C FREQCREATE\n");
    TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT",
                  {.workDir = dir.Path(), .env = {{"XDG_STATE_HOME", state.Path()}}});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Mail Only Board, Tver, Olga Sidorova")) << s.Screen();
    // Ctrl+Y empties the field first, so the typed address replaces the proposed one.
    s.SendKeys({"C-y"});
    s.SendLiteral("2:5020/42");
    ASSERT_TRUE(s.WaitForText("Happy Board, Moscow, Ivan Ivanov")) << s.Screen();
    s.SendKeys({"C-y"});
    s.SendLiteral("2:5020/9999");
    ASSERT_TRUE(s.WaitForText("Mail Only Board")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("BBSFILES.TXT \u2550\u2550> 2:5020/9999 Mail Only Board")) << s.Screen();

    for (int i = 1; i < 11; ++i) s.SendKeys({"Down"});
    ASSERT_TRUE(s.WaitForText("Line    11/39")) << s.Screen();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    s.SendKeys({"M-c"});
    ASSERT_TRUE(s.WaitForText("no file-request flag")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Keep its 1 freq pending")) << s.Screen();
    s.SendKeys({"Enter"});  // the default keeps it
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    // The file name is net and node as four hex digits each: 5020 is 139c, 9999 is 270f.
    EXPECT_FALSE(dir.Exists("out/139c270f.req"));
    s.SendKeys({"M-c"});
    ASSERT_TRUE(s.WaitForText("Keep its 1 freq pending")) << s.Screen();
    s.SendLiteral("n");
    ASSERT_TRUE(s.WaitForText("0 Freqs")) << s.Screen();
    EXPECT_EQ(dir.Read("out/139c270f.req"), "ARJ241A.EXE\r\n");
    // No freq is pending any more, so the program leaves without asking.
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
