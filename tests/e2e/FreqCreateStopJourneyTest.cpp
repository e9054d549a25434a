// A long "Create N freqs" in the real terminal: Esc stops it after the
// freq being written and says how far it got, the rest stays pending; a
// kill during the run ends the program at once, and the freqs it had not
// written come back pending at the next start.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>

#include "SampleJourney.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Waits until the commands of a run have written at least n lines.
bool WaitForLines(const std::string& path, int n) {
    for (int i = 0; i < 250; ++i) {
        if (Lines(ReadWholeFile(path)) >= n) return true;
        usleep(20000);
    }
    return false;
}

// Every file entry of the sample tagged by mask: 19 freqs, each a command
// that takes a fifth of a second.
void TagAll(TmuxSession& s) {
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
    s.SendKeys({"KP+"});
    ASSERT_TRUE(s.WaitForText("Select files")) << s.Screen();
    s.SendKeys({"BSpace"});
    s.SendLiteral("*");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("19 Freqs")) << s.Screen();
}

TEST(CreateStopJourney, EscStopsTheRunAndAKillEndsItWithTheRestPending) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    const std::string sample = std::string(NIVRA_SOURCE_DIR) + "/sample/";
    dir.Write("BBSFILES.TXT", ReadWholeFile(sample + "BBSFILES.TXT"));
    dir.Write("areas.tpl", ReadWholeFile(sample + "areas.tpl"));
    dir.Write("nivra.cfg",
              "[DIRECTORY]\nAREATPL areas.tpl\nTEMP " + dir.File("temp") +
                  "\n[FREQ]\nADDRESS 2:5020/9999.7\nCREATEINDEX YES\n"
                  "MODE EXEC \"sleep 0.2; echo ~FN\"\n[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n");
    dir.Write("temp/.keep", "");
    const TmuxOptions options{.workDir = dir.Path(), .env = {{"TMPDIR", dir.File("temp")}}};
    const std::string output = dir.File("temp/$$$$$$$$.FRQ");
    {
        TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", options);
        ASSERT_NO_FATAL_FAILURE(TagAll(s));
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForText("Create 19 freqs ?")) << s.Screen();
        s.SendKeys({"Enter"});
        ASSERT_TRUE(WaitForLines(output, 3)) << s.Screen();
        s.SendKeys({"Escape"});
        ASSERT_TRUE(s.WaitForText("Stopped by Esc after")) << s.Screen();
        const std::string screen = s.Screen();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(screen, m, std::regex("after (\\d+) of 19 freqs"))) << screen;
        const int done = std::stoi(m[1]);
        EXPECT_LT(done, 19);
        EXPECT_TRUE(s.WaitForText(std::to_string(19 - done) + " freqs stay pending")) << screen;
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForTextGone("Stopped by Esc")) << s.Screen();
        // Still running, the rest pending, and nothing ran after the stop.
        EXPECT_TRUE(s.WaitForText(std::to_string(19 - done) + " Freqs")) << s.Screen();
        EXPECT_EQ(Lines(ReadWholeFile(output)), done);

        // A kill while the next run writes ends the program now, not after
        // every freq; those written stay written.
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForText("Create " + std::to_string(19 - done) + " freqs ?")) << s.Screen();
        s.SendKeys({"Enter"});
        ASSERT_TRUE(WaitForLines(output, done + 2)) << s.Screen();
        ASSERT_EQ(0, kill(s.ProgramPid(), SIGTERM));
        ASSERT_TRUE(s.WaitForExit(3000)) << s.Screen();
    }
    const int written = Lines(ReadWholeFile(output));
    EXPECT_LT(written, 19);
    TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT", options);
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
    EXPECT_TRUE(s.WaitForText(std::to_string(19 - written) + " Freqs")) << s.Screen();
    ASSERT_EQ(0, kill(s.ProgramPid(), SIGTERM));
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
