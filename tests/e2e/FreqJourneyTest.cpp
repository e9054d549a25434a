// Requests in a real terminal, on the bundled sample list: tagging by Space
// and by mask, the freq list (delete, add by hand), the quit prompt's No,
// tags gone on the next run; and freqs created in BINK mode land in the
// outbound as binkd expects them.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <string>

#include "SampleJourney.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

// The sample list (ours, in sample/) with a configuration of the test's own.
struct SampleFixture {
    TempDir dir;
    explicit SampleFixture(const std::string& freqSection) {
        const std::string sample = std::string(NIVRA_SOURCE_DIR) + "/sample/";
        dir.Write("BBSFILES.TXT", ReadWholeFile(sample + "BBSFILES.TXT"));
        dir.Write("areas.tpl", ReadWholeFile(sample + "areas.tpl"));
        dir.Write("nivra.cfg",
                  "[DIRECTORY]\nAREATPL areas.tpl\n[FREQ]\nADDRESS 2:5020/9999.7\nCREATEINDEX YES\n" +
                      freqSection +
                      "[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n"
                      "[KEYS]\nKEY MAIN ALT-L FREQLIST\nKEY MAIN ALT-C FREQCREATE\n");
    }
    // The program's state (the MSGID serial of the messages it writes)
    // stays in the test's directory, not the user's home.
    TmuxOptions Options() const {
        return {.workDir = dir.Path(), .env = {{"XDG_STATE_HOME", dir.File("state")}}};
    }
};

std::size_t CountLines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Moves the focus down from line 1 to `line` (1-based), one key at a time.
void FocusLine(TmuxSession& s, int line) {
    for (int i = 1; i < line; ++i) s.SendKeys({"Down"});
    ASSERT_TRUE(s.WaitForText("Line    " + std::to_string(line) + "/39")) << s.Screen();
}

TEST(FreqJourney, TagListDeleteAddQuitWithoutCreatingAndTagAfresh) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    SampleFixture f("MODE NETMAIL\nNETMAILPATH netmail\n");
    ASSERT_TRUE(f.dir.Write("netmail/1.msg", ""));
    {
        TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", f.Options());
        ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
        // ARJ241A.EXE and PKZ204G.EXE are lines 11 and 12.
        ASSERT_NO_FATAL_FAILURE(FocusLine(s, 11));
        s.SendKeys({"Space"});
        ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
        s.SendKeys({"Space"});
        ASSERT_TRUE(s.WaitForText("2 Freqs")) << s.Screen();

        // Grey + selects by mask.
        s.SendKeys({"KP+"});
        ASSERT_TRUE(s.WaitForText("Select files")) << s.Screen();
        s.SendKeys({"BSpace"});
        s.SendLiteral("LHA*");
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForText("3 Freqs")) << s.Screen();

        s.SendKeys({"M-l"});
        ASSERT_TRUE(s.WaitForText("Freq list")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("ARJ241A.EXE         2:5020/9999")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("PKZ204G.EXE")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("LHA255.EXE")) << s.Screen();
        // Delete the focused first row, then add one by hand.
        s.SendKeys({"M-d"});
        ASSERT_TRUE(s.WaitForText("2 Freqs")) << s.Screen();
        EXPECT_TRUE(s.WaitForTextGone("ARJ241A.EXE         2:5020/9999")) << s.Screen();
        s.SendKeys({"M-a"});
        ASSERT_TRUE(s.WaitForText("Edit freq")) << s.Screen();
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForText("3 Freqs")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("Manual freq")) << s.Screen();
        s.SendKeys({"Escape"});
        ASSERT_TRUE(s.WaitForTextGone("Freq list")) << s.Screen();

        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForText("Create 3 freqs ?")) << s.Screen();
        s.SendKeys({"Tab", "Enter"});  // No
        ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    }
    // No wrote nothing, and the index written at close keeps no tag.
    EXPECT_FALSE(f.dir.Exists("netmail/2.msg"));
    EXPECT_TRUE(f.dir.Exists("BBSFILES.VDX"));
    {
        TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", f.Options());
        ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
        EXPECT_TRUE(s.WaitForText("0 Freqs")) << s.Screen();
        ASSERT_NO_FATAL_FAILURE(FocusLine(s, 11));
        s.SendKeys({"Space"});
        ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
        // Yes writes the one freq as the first free message.
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForText("Create 1 freqs ?")) << s.Screen();
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    }
    const std::string msg = f.dir.Read("netmail/2.msg");
    ASSERT_GT(msg.size(), 190u);
    EXPECT_EQ(msg.substr(72, 12), std::string("ARJ241A.EXE") + '\0');
}

TEST(FreqJourney, BinkModeWritesRequestAndFlowFilesAndMarksTheLines) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    SampleFixture f("MODE BINK\nBINKOUTBOUND out\nATTR Cra\n");
    TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", f.Options());
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
    ASSERT_NO_FATAL_FAILURE(FocusLine(s, 11));
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("2 Freqs")) << s.Screen();
    s.SendKeys({"M-c"});
    ASSERT_TRUE(s.WaitForText("0 Freqs")) << s.Screen();
    // 2:5020/9999 in the own zone: net 0x139C, node 0x270F; crash flavour.
    EXPECT_EQ(f.dir.Read("out/139c270f.req"), "ARJ241A.EXE\r\nPKZ204G.EXE\r\n");
    EXPECT_TRUE(f.dir.Exists("out/139c270f.clo"));
    // Requested lines cannot be tagged again.
    s.SendKeys({"Up", "Up"});
    ASSERT_TRUE(s.WaitForText("Line    11/39")) << s.Screen();
    // Space moves the focus on whether it tags or not: once it has, the
    // count it would have changed is on the screen as it stands.
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("Line    12/39")) << s.Screen();
    EXPECT_NE(s.Screen().find("0 Freqs"), std::string::npos) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

TEST(FreqJourney, BinkModeOurDeadFlagGoesAtStartAndEnterAtTheBusyQuestionWritesNothing) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    SampleFixture f("MODE BINK\nBINKOUTBOUND out\nATTR Cra\n");
    // Left by a run of ours that was killed: binkd would not call the board.
    ASSERT_TRUE(f.dir.Write("out/139c270f.bsy", "nivra 2147483646 1\n"));
    TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", {.workDir = f.dir.Path()});
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
    EXPECT_FALSE(f.dir.Exists("out/139c270f.bsy"));
    ASSERT_NO_FATAL_FAILURE(FocusLine(s, 11));
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    // binkd is in session with the board now.
    ASSERT_TRUE(f.dir.Write("out/139c270f.bsy", "4242\n"));
    s.SendKeys({"M-c"});
    ASSERT_TRUE(s.WaitForText("You should not freq now!")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("You should not freq now!")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    EXPECT_FALSE(f.dir.Exists("out/139c270f.req"));
    // The session is over: the freq is written.
    ::unlink(f.dir.File("out/139c270f.bsy").c_str());
    s.SendKeys({"M-c"});
    ASSERT_TRUE(s.WaitForText("0 Freqs")) << s.Screen();
    EXPECT_EQ(f.dir.Read("out/139c270f.req"), "ARJ241A.EXE\r\n");
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

// kill -9 in the middle of a long create with the list window closed: what
// was written before the kill does not come back pending at the next
// start. Each freq runs a command that takes a moment and notes its name
// once done.
TEST(FreqJourney, AfterAKillMidRunTheFreqsWrittenDoNotComeBackPending) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    SampleFixture f("MODE EXEC \"sh slow.sh ~FN\"\n");
    ASSERT_TRUE(f.dir.Write("slow.sh", "sleep 0.25; echo \"$1\" >> done.txt\n"));
    const TmuxOptions options{.workDir = f.dir.Path(), .env = {{"XDG_STATE_HOME", f.dir.File("state")}}};
    int tagged = 0;
    std::size_t doneAtKill = 0;
    {
        TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", options);
        ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
        s.SendKeys({"KP+"});
        ASSERT_TRUE(s.WaitForText("Select files")) << s.Screen();
        s.SendKeys({"BSpace"});
        s.SendLiteral("*");
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForTextGone("Select files")) << s.Screen();
        ASSERT_TRUE(s.WaitForTextGone("0 Freqs")) << s.Screen();
        const std::string screen = s.Screen();
        const std::size_t at = screen.find(" Freqs");
        ASSERT_NE(at, std::string::npos) << screen;
        tagged = std::atoi(screen.c_str() + screen.find_last_of(' ', at - 1) + 1);
        ASSERT_GE(tagged, 6) << screen;
        s.SendKeys({"M-F3"});
        ASSERT_TRUE(s.WaitForTextGone("BBSFILES.TXT")) << s.Screen();
        s.SendKeys({"M-c"});
        for (int i = 0; i < 100 && CountLines(f.dir.Read("done.txt")) < 3; ++i) usleep(50000);
        const int pid = s.ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        doneAtKill = CountLines(f.dir.Read("done.txt"));
        ASSERT_GE(doneAtKill, 3u);
        ASSERT_LT(doneAtKill, static_cast<std::size_t>(tagged));
        ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    }
    usleep(400000);  // the command in flight at the kill ends meanwhile
    TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", options);
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
    // Pending again: the rest, and at most the one in flight at the kill.
    const int rest = tagged - static_cast<int>(doneAtKill);
    const bool shown = s.WaitForText(" " + std::to_string(rest) + " Freqs", 2000) ||
                       s.WaitForText(" " + std::to_string(rest + 1) + " Freqs", 1000);
    EXPECT_TRUE(shown) << "tagged " << tagged << ", written before the kill " << doneAtKill << "\n"
                       << s.Screen();
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForText("Create")) << s.Screen();
    s.SendKeys({"Tab", "Enter"});  // No
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
