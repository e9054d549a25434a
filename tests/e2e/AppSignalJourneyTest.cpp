// The program asked to end by a signal (kill, the terminal window closed,
// Ctrl+C or Ctrl+\ sent from outside) ends as a quit without questions
// does: the index of the open list is written with its tag marks, so the
// pending freqs come back at the next start, and the temporary directory
// is gone.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "SampleJourney.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

int PrivateDirs(const std::string& tmp) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp))
        if (e.path().filename().string().rfind("nivra-", 0) == 0) ++n;
    return n;
}

TEST(SignalJourney, EveryCatchableEndKeepsTheTagsAndRemovesTemp) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        const std::string sample = std::string(NIVRA_SOURCE_DIR) + "/sample/";
        dir.Write("BBSFILES.TXT", ReadWholeFile(sample + "BBSFILES.TXT"));
        dir.Write("areas.tpl", ReadWholeFile(sample + "areas.tpl"));
        dir.Write("nivra.cfg",
                  "[DIRECTORY]\nAREATPL areas.tpl\n[FREQ]\nADDRESS 2:5020/9999.7\nCREATEINDEX YES\n"
                  "MODE NETMAIL\nNETMAILPATH netmail\n[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n");
        dir.Write("netmail/1.msg", "");
        dir.Write("tmp/.keep", "");
        const TmuxOptions options{.workDir = dir.Path(), .env = {{"TMPDIR", dir.File("tmp")}}};
        {
            TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", options);
            ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
            for (int i = 1; i < 11; ++i) s.SendKeys({"Down"});
            ASSERT_TRUE(s.WaitForText("Line    11/39")) << s.Screen();
            s.SendKeys({"Space"});
            ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
            ASSERT_EQ(1, PrivateDirs(dir.File("tmp")));
            const int pid = s.ProgramPid();
            ASSERT_GT(pid, 0);
            ASSERT_EQ(0, kill(pid, sig));
            ASSERT_TRUE(s.WaitForExit()) << s.Screen();
        }
        EXPECT_EQ(0, PrivateDirs(dir.File("tmp")));
        EXPECT_FALSE(dir.Exists("netmail/2.msg"));
        // The tag came back with the index: the freq is pending again.
        TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", options);
        ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
        EXPECT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForText("Create 1 freqs ?")) << s.Screen();
        s.SendKeys({"Escape"});
        ASSERT_TRUE(s.WaitForTextGone("Create 1 freqs ?")) << s.Screen();
        ASSERT_EQ(0, kill(s.ProgramPid(), SIGTERM));
        ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    }
}

}  // namespace
}  // namespace nivra::test
