// Static text layout and the run-wide history lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/controls/HistoryList.h"
#include "tui/controls/TextLayout.h"

namespace nivra {
namespace {

TEST(StaticTextLayout, BreaksCentresAndWraps) {
    // A maxRows of -1 sets no limit on the rows.
    struct Case {
        const char* name;
        std::string text;
        int width;
        int maxRows;
        std::vector<std::string> rows;
    };
    // A leading \x03 centres the text up to the next break, with the spare width halved and
    // rounded down: "abc" in 9 gets (9 - 3) / 2 = 3 blanks, "cc" in 5 gets 1. The literals are
    // split after \x03 where a letter from a to f follows, because a hex escape would take that
    // letter in as another digit.
    const Case cases[] = {
        {"plain fits", "Hello", 10, -1, {"Hello"}},
        {"13 breaks", "one\rtwo", 10, -1, {"one", "two"}},
        {"CR LF is one break", "one\r\ntwo", 10, -1, {"one", "two"}},
        {"empty line between breaks", "a\r\rb", 10, -1, {"a", "", "b"}},
        {"centred line",
         "\x03"
         "abc",
         9,
         -1,
         {"   abc"}},
        {"centring ends at the break",
         "\x03"
         "ab\rcd",
         6,
         -1,
         {"  ab", "cd"}},
        {"leading break then centred", "\r\x03Line not found", 20, -1, {"", "   Line not found"}},
        {"wrap at last blank", "the quick brown fox", 10, -1, {"the quick", "brown fox"}},
        {"blanks at the wrap are dropped", "aaaa     bbbb", 6, -1, {"aaaa", "bbbb"}},
        {"word longer than row is cut hard", "abcdefghij", 4, -1, {"abcd", "efgh", "ij"}},
        {"centred wrapped rows",
         "\x03"
         "aa bb cc",
         5,
         -1,
         {"aa bb", " cc"}},
        {"rows beyond the limit dropped", "a\rb\rc", 5, 2, {"a", "b"}},
        {"zero width", "abc", 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutStaticText(c.text, c.width, c.maxRows), c.rows);
    }
}

class HistoryLists : public ::testing::Test {
protected:
    // The lists are shared by the whole run, so they are emptied before each test and again after
    // it, to leave nothing for other tests.
    void SetUp() override { ClearHistory(); }
    void TearDown() override { ClearHistory(); }
};

TEST_F(HistoryLists, NewestFirstWithoutDuplicates) {
    HistoryAdd(101, "alpha");
    HistoryAdd(101, "beta");
    // Adding a text that is already there moves it to the front instead of storing it twice, so
    // the order becomes alpha, beta. The blank text that follows is not stored at all.
    HistoryAdd(101, "alpha");
    HistoryAdd(101, "   ");
    HistoryAdd(102, "other");
    ASSERT_EQ(HistoryCount(101), 2);
    EXPECT_EQ(HistoryStr(101, 0), "alpha");
    EXPECT_EQ(HistoryStr(101, 1), "beta");
    // An index outside the list gives an empty string, on either side.
    EXPECT_EQ(HistoryStr(101, 2), "");
    EXPECT_EQ(HistoryStr(101, -1), "");
    EXPECT_EQ(HistoryCount(102), 1);
}

TEST_F(HistoryLists, BoundedOldestDroppedAndRemovable) {
    // Five more texts than fit push out t0 to t4, so t5 is the oldest one left, at the last index.
    for (int i = 0; i < kHistoryLimit + 5; ++i) HistoryAdd(7, "t" + std::to_string(i));
    ASSERT_EQ(HistoryCount(7), kHistoryLimit);
    EXPECT_EQ(HistoryStr(7, 0), "t" + std::to_string(kHistoryLimit + 4));
    EXPECT_EQ(HistoryStr(7, kHistoryLimit - 1), "t5");
    EXPECT_TRUE(HistoryRemove(7, 0));
    // One entry is already gone, so this index lies past the end and nothing is removed.
    EXPECT_FALSE(HistoryRemove(7, kHistoryLimit));
    EXPECT_EQ(HistoryCount(7), kHistoryLimit - 1);
    HistoryAdd(8, std::string(300, 'x'));
    EXPECT_EQ(HistoryStr(8, 0).size(), kHistoryTextMax);
}

}  // namespace
}  // namespace nivra
