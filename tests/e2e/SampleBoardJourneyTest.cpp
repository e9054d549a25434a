// The sample configuration as a newcomer copies it, on other boards'
// lists: nothing in it may stand for every list. "Set address To:" then
// proposes the board the list's header names, whatever the list is called
// (ALLFILES and BBSFILES are the names most boards use).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(NIVRA_SOURCE_DIR) + "/sample/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SampleBoardJourney, EveryListProposesTheBoardOfItsOwnHeader) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    // Another board's list: the sample list with that board's address in
    // its header.
    std::string list = ReadSample("BBSFILES.TXT");
    const std::string own = "2:5020/9999", other = "2:5030/77";
    ASSERT_NE(list.find(own), std::string::npos);
    list.replace(list.find(own), own.size(), other);
    for (const char* name : {"ALLFILES.TXT", "BBSFILES.TXT", "FILES.TXT"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        ASSERT_TRUE(dir.Write("nivra.cfg", ReadSample("nivra.cfg")));
        ASSERT_TRUE(dir.Write("areas.tpl", ReadSample("areas.tpl")));
        ASSERT_TRUE(dir.Write(name, list));
        TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg " + name, {.workDir = dir.Path()});
        ASSERT_TRUE(s.Started());
        ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("To:   " + other)) << s.Screen();
        EXPECT_EQ(s.Screen().find("1:234/56"), std::string::npos) << s.Screen();
        s.SendKeys({"Escape"});
        ASSERT_TRUE(s.WaitForTextGone("Set address To:")) << s.Screen();
        s.SendKeys({"M-x"});
        EXPECT_TRUE(s.WaitForExit()) << s.Screen();
    }
}

}  // namespace
}  // namespace nivra::test
