// A newcomer's first session from an installed tree: the build installed
// into a temporary prefix, the sample set-up copied from its examples
// directory and nothing else, the sample list opened, help when the tree
// has a help file, one file tagged and the freq created in BINK mode into
// the outbound the sample names.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "SampleJourney.h"
#include "platform/ShellQuote.h"
#include "support/TempDir.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int Shell(const std::string& command) {
    const int st = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(InstalledJourney, SampleListTagAndCreateInBinkMode) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir prefix, work, home;
    ASSERT_EQ(Shell(ShellQuote(NIVRA_CMAKE_COMMAND) + " --install " + ShellQuote(NIVRA_BINARY_DIR) +
                    " --prefix " + ShellQuote(prefix.Path())),
              0);
    const std::string examples = prefix.File("share/doc/nivra/examples/");
    for (const char* f : {"nivra.cfg", "areas.tpl", "BBSFILES.TXT"})
        ASSERT_EQ(Shell("cp " + ShellQuote(examples + f) + " " + ShellQuote(work.Path())), 0) << f;
    // The sample writes its requests to outbound/ beside it.
    ASSERT_EQ(Shell("mkdir " + ShellQuote(work.File("outbound"))), 0);

    TmuxSession s(ShellQuote(prefix.File("bin/nivra")) + " /Cnivra.cfg BBSFILES.TXT",
                  {.workDir = work.Path(),
                   .env = {{"HOME", home.Path()},
                           {"XDG_CONFIG_HOME", home.Path()},
                           {"XDG_STATE_HOME", home.File("state")}}});
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));

    if (IsFile(prefix.File("share/nivra/NIVRA.HLP")) || IsFile(prefix.File("share/nivra/nivra.hlp"))) {
        s.SendKeys({"F1"});
        ASSERT_TRUE(s.WaitForText("\u2550 Help \u2550")) << s.Screen();  // "═ Help ═" on the window's frame
        EXPECT_EQ(s.Screen().find("Error reading help file"), std::string::npos) << s.Screen();
        s.SendKeys({"Escape"});
        // A lone Escape is told from the start of a key sequence by a pause:
        // keys sent at once would be read as part of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    } else {
        std::printf("[   NOTE   ] no help file in the installed tree: F1 step left out\n");
    }

    for (int line = 1; line < 11; ++line) s.SendKeys({"Down"});
    ASSERT_TRUE(s.WaitForText("Line    11/39")) << s.Screen();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    // Freq|Create freqs through the menu, as a newcomer finds it.
    s.SendKeys({"M-q"});
    ASSERT_TRUE(s.WaitForText("Create freqs")) << s.Screen();
    s.SendKeys({"c"});
    ASSERT_TRUE(s.WaitForText("0 Freqs")) << s.Screen();
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();

    // 2:5020/9999 in the own zone: net 0x139C, node 0x270F, normal flavour.
    EXPECT_EQ(work.Read("outbound/139c270f.req"), "ARJ241A.EXE\r\n");
    EXPECT_TRUE(work.Exists("outbound/139c270f.flo"));
    // The sample's log, a bare name, is kept in the state directory.
    EXPECT_NE(home.Read("state/nivra/freq.log").find("Requested ARJ241A.EXE from 2:5020/9999"),
              std::string::npos)
        << home.Read("state/nivra/freq.log");
}

}  // namespace
}  // namespace nivra::test
