// The request history in a real terminal, on the bundled sample list: a
// freq written in BINK mode stands in the Requests window as written;
// once the mailer took the request and the file came into the inbound,
// as received; Enter goes to its line in the list.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SampleJourney.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(NIVRA_SOURCE_DIR) + "/sample/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(RequestsJourney, AFreqGoesFromWrittenToReceivedInTheWindow) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.Write("BBSFILES.TXT", ReadSample("BBSFILES.TXT"));
    dir.Write("areas.tpl", ReadSample("areas.tpl"));
    dir.Write("in/.keep", "");
    dir.Write("nivra.cfg", "[DIRECTORY]\nAREATPL areas.tpl\nINBOUND " + dir.File("in") + "\nCATALOG " +
                               dir.File("catalog.db") +
                               "\n[FREQ]\nADDRESS 2:5020/9999.7\nMODE BINK\nBINKOUTBOUND out\nATTR Cra\n"
                               "[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n"
                               "[KEYS]\nKEY MAIN ALT-C FREQCREATE\nKEY MAIN ALT-Y REQUESTS\n");
    TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT",
                  {.workDir = dir.Path(), .env = {{"XDG_STATE_HOME", dir.File("state")}}});
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));
    for (int i = 1; i < 11; ++i) s.SendKeys({"Down"});
    ASSERT_TRUE(s.WaitForText("Line    11/39")) << s.Screen();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    s.SendKeys({"M-c"});
    ASSERT_TRUE(s.WaitForText("0 Freqs")) << s.Screen();
    ASSERT_TRUE(dir.Exists("out/139c270f.req"));

    s.SendKeys({"M-y"});
    ASSERT_TRUE(s.WaitForText("Requests: 1")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("written")) << s.Screen();
    EXPECT_NE(s.Screen().find("ARJ241A.EXE"), std::string::npos) << s.Screen();

    // The mailer's session: the request goes, the file comes (any case).
    ASSERT_EQ(::unlink(dir.File("out/139c270f.req").c_str()), 0);
    ASSERT_TRUE(dir.Write("in/arj241a.exe", "the archiver"));
    s.SendKeys({"M-y"});
    ASSERT_TRUE(s.WaitForText("received")) << s.Screen();

    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Line    11/39")) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
