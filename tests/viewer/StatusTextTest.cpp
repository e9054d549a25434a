// The bottom line's wording: file, tagged totals, download time, CPS, line.

#include <gtest/gtest.h>

#include "DialogsHarness.h"
#include "config/Messages.h"
#include "viewer/StatusInfo.h"
#include "viewer/StatusView.h"

namespace nivra {
namespace {

TStatusInfo Focus(std::string name, int32_t size, int32_t cps) {
    TStatusInfo info;
    info.Name = std::move(name);
    info.Size = size;
    info.Cps = cps;
    info.Line = 5;
    info.Lines = 40;
    return info;
}

TEST(StatusText, WordingOfEachState) {
    InitMessages("");
    TStatusInfo big = Focus("BIG.ZIP ", 150000, 1400);
    big.Minutes = 1;
    big.Seconds = 47;
    TStatusInfo tagged = Focus("A.ZIP ", 100, 1400);
    tagged.TaggedBytes = 120000;
    tagged.TaggedCount = 2;
    TStatusInfo taggedSmall = tagged;
    taggedSmall.TaggedBytes = 99999;
    TStatusInfo header = Focus(" ", -1, 2400);
    TStatusInfo small = Focus("S.TXT ", 99999, 0);

    const struct {
        const char* what;
        TStatusInfo info;
        std::string left;
        std::string right;
    } cases[] = {
        {"program start", TStatusInfo(), "  No file loaded ~777~ Bytes",
         " DL Time: ~00:00:00~  Line ~   13/666  ~ "},
        {"big file", big, "  BIG.ZIP  ~146~ KBytes ", " DL Time: ~00:01:47~  Line ~    5/40   ~ "},
        {"tagged above 99999", tagged, "  ~117~ KBytes in ~2~ files ",
         " DL Time: ~00:00:00~  Line ~    5/40   ~ "},
        {"tagged up to 99999", taggedSmall, "  ~99999~ Bytes in ~2~ files ",
         " DL Time: ~00:00:00~  Line ~    5/40   ~ "},
        {"header line", header, " ", " CPS: ~2400~  Line ~    5/40   ~ "},
        {"file of 99999 bytes", small, "  S.TXT  ~99999~ Bytes", " DL Time: ~00:00:00~  Line ~    5/40   ~ "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TStatusTexts texts = FormatStatus(c.info);
        EXPECT_EQ(texts.Left, c.left);
        EXPECT_EQ(texts.Right, c.right);
    }
}

// A name's letters cp866 lacks travel as cells of the left text, counted
// without its "~" marks; the text keeps their ASCII stand-ins.
TEST(StatusText, LettersCp866LacksKeepTheirCells) {
    InitMessages("");
    const struct {
        const char* what;
        std::string name;
        std::vector<std::pair<int, char32_t>> nameWide;
        int32_t size;
        std::string left;
        std::vector<std::pair<int, char32_t>> leftWide;
    } cases[] = {
        {"one letter", "OVERS.ARJ ", {{0, U'\u00d6'}}, 100, "  OVERS.ARJ  ~100~ Bytes", {{2, U'\u00d6'}}},
        {"two, in KBytes",
         "MALSATT.ZIP ",
         {{1, U'\u00e5'}, {4, U'\u00e4'}},
         150000,
         "  MALSATT.ZIP  ~146~ KBytes ",
         {{3, U'\u00e5'}, {6, U'\u00e4'}}},
        {"none", "PLAIN.ZIP ", {}, 10, "  PLAIN.ZIP  ~10~ Bytes", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStatusInfo info = Focus(c.name, c.size, 0);
        info.NameWide = c.nameWide;
        const TStatusTexts texts = FormatStatus(info);
        EXPECT_EQ(texts.Left, c.left);
        EXPECT_EQ(texts.LeftWide, c.leftWide);
    }
    // Tagged totals name no file: nothing to place.
    TStatusInfo tagged = Focus("OVERS.ARJ ", 100, 0);
    tagged.NameWide = {{0, U'\u00d6'}};
    tagged.TaggedCount = 1;
    tagged.TaggedBytes = 100;
    EXPECT_TRUE(FormatStatus(tagged).LeftWide.empty());
}

TEST(StatusText, ClosedViewerShowsTheStartRecordWithUnknownCps) {
    InitMessages("");
    const TStatusInfo closed = StatusInfoOf(nullptr);
    EXPECT_EQ(closed.Name, "No file loaded");
    EXPECT_EQ(closed.Cps, -1);
    EXPECT_EQ(closed.Line, 13);
    EXPECT_EQ(closed.Lines, 666);
    EXPECT_EQ(TStatusInfo().Cps, 0);
}

// Millions of tagged files on a row too narrow for both texts: the right
// one never covers the left's counts, and is left out rather than cut.
TEST(StatusText, NoCountIsCutWhereBothTextsMeet) {
    InitMessages("");
    TStatusInfo info = Focus("A.ZIP ", 100, 1400);
    info.TaggedCount = 4245237;
    info.TaggedBytes = int64_t{16234567} * 1024;
    info.Hours = 123;
    info.Line = 4245237;
    info.Lines = 8000000;
    const struct {
        int cols;
        bool right;
    } cases[] = {{96, true}, {80, true}, {72, false}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cols);
        test::DialogHarness h(c.cols, 25);
        auto* status = h.Program().Insert(std::make_unique<TStatusView>(TRect(0, 24, c.cols, 25)));
        status->Info = info;
        status->DrawView();
        h.Program().Flush();
        const std::string row = h.Term().RowText(24);
        EXPECT_EQ(row.rfind("  16234567 KBytes in 4245237 files ", 0), 0u) << row;
        EXPECT_EQ(row.find("DL Time: 123:00:00  Line 4245237/8000000") != std::string::npos, c.right) << row;
    }
}

}  // namespace
}  // namespace nivra
