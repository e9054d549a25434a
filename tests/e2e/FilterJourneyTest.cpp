// The filter view in a real terminal: the sample list with two ZIPs and
// an LZH of 2026, filtered to "*.ZIP since 2026-01-01" through the
// dialog, both files tagged there, the filter cleared, and the tags, the
// freq count and the marks still the list's.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SampleJourney.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The screen row that shows `text`; -1 when none does.
int ScreenRow(const std::string& screen, const std::string& text) {
    const std::size_t at = screen.find(text);
    if (at == std::string::npos) return -1;
    return static_cast<int>(
        std::count(screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

TEST(FilterJourney, FilterTagTwoClearAndTheTagsStay) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    const std::string sample = std::string(NIVRA_SOURCE_DIR) + "/sample/";
    std::string list = ReadWholeFile(sample + "BBSFILES.TXT");
    // Lines 20 and 24 (HIEW600.ZIP, BINKD09.ZIP) and SQUISH.LZH of 2026.
    list = Replaced(list, "HIEW600.ZIP   210K 04-04-97", "HIEW600.ZIP   210K 04-04-26");
    list = Replaced(list, "BINKD09.ZIP   310K 05-02-97", "BINKD09.ZIP   310K 05-02-26");
    list = Replaced(list, "SQUISH.LZH    420K 11-11-95", "SQUISH.LZH    420K 11-11-26");
    dir.Write("BBSFILES.TXT", list);
    dir.Write("areas.tpl", ReadWholeFile(sample + "areas.tpl"));
    dir.Write("nivra.cfg",
              "[DIRECTORY]\nAREATPL areas.tpl\n[LIST]\nNAME BBSFILES.*\nTO 2:5020/9999\n"
              "[FREQ]\nMODE BINK\nBINKOUTBOUND outbound\n");
    TmuxSession s(BuiltFile("nivra") + " /Cnivra.cfg BBSFILES.TXT",
                  {.cols = 100, .rows = 30, .workDir = dir.Path()});
    ASSERT_NO_FATAL_FAILURE(ConfirmSampleBoard(s));

    s.SendLiteral("&");
    ASSERT_TRUE(s.WaitForText("YYYY-MM-DD")) << s.Screen();
    s.SendLiteral("*.ZIP");
    s.SendKeys({"Tab", "Tab", "Tab", "Tab"});
    s.SendLiteral("2026-01-01");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("2 of 19 entries")) << s.Screen();
    // Only the two files, each under its area's header.
    EXPECT_TRUE(s.WaitForTextGone("ARJ241A.EXE")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Area: UTILS")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Area: FIDOSOFT")) << s.Screen();
    EXPECT_EQ(s.Screen().find("SQUISH.LZH"), std::string::npos) << s.Screen();
    EXPECT_EQ(s.Screen().find("Area: TEXTS"), std::string::npos) << s.Screen();

    // Three header rows, then HIEW600.ZIP; the status line keeps the
    // list's line numbers.
    s.SendKeys({"Down", "Down", "Down"});
    ASSERT_TRUE(s.WaitForText("Line    20/39")) << s.Screen();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    s.SendKeys({"Down", "Down", "Down"});
    ASSERT_TRUE(s.WaitForText("Line    24/39")) << s.Screen();
    s.SendKeys({"Space"});
    ASSERT_TRUE(s.WaitForText("2 Freqs")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("520 KBytes in 2 files")) << s.Screen();
    const int binkdRow = ScreenRow(s.Screen(), "BINKD09.ZIP");

    // Cleared: the whole list, BINKD09.ZIP on the screen row it had, the
    // tags and freqs as they were.
    s.SendKeys({"C-u"});
    ASSERT_TRUE(s.WaitForText("SQUISH.LZH")) << s.Screen();
    EXPECT_EQ(ScreenRow(s.Screen(), "BINKD09.ZIP"), binkdRow) << s.Screen();
    EXPECT_TRUE(s.WaitForTextGone("of 19 entries")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Line    24/39")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("520 KBytes in 2 files")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("2 Freqs")) << s.Screen();
    // HIEW600.ZIP still carries its mark: Space there untags it.
    s.SendKeys({"Up", "Up", "Up", "Up"});
    ASSERT_TRUE(s.WaitForText("Line    20/39")) << s.Screen();
    s.SendKeys({"Space"});
    EXPECT_TRUE(s.WaitForText("1 Freqs")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("310 KBytes in 1 files")) << s.Screen();
}

}  // namespace
}  // namespace nivra::test
