// The run's history lists through the history file: a later run gets them
// back newest first, within [INTERFACE] HISTORY, and lists that are typed
// for the moment are not kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AppHistory.h"
#include "config/Config.h"
#include "config/LastingHistory.h"
#include "support/TempDir.h"
#include "tui/controls/HistoryList.h"

namespace nivra {
namespace {

class AppHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* argv[] = {"nivra"};
        InitConfig(1, argv);
        ::setenv("NIVRA_HISTORY", dir_.File("history").c_str(), 1);
        ClearHistory();
    }
    void TearDown() override {
        ::setenv("NIVRA_HISTORY", "NO", 1);
        LoadConfigText("");
        ClearHistory();
    }
    test::TempDir dir_;
};

TEST_F(AppHistoryTest, LimitFromTheConfiguration) {
    const struct {
        const char* text;
        int limit;
    } cases[] = {
        {"", 32},
        {"[INTERFACE]\nHISTORY 5\n", 5},
        {"[INTERFACE]\nHISTORY 0\n", 0},
        {"[INTERFACE]\nHISTORY 500\n", 32},
        {"[INTERFACE]\nHISTORY many\n", 32},
        {"[INTERFACE]\nHISTORY -1\n", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LoadConfigText(c.text);
        EXPECT_EQ(LastingHistoryLimit(), c.limit);
    }
}

TEST_F(AppHistoryTest, ANextRunGetsTheTextsBackNewestFirst) {
    LoadConfigText("[INTERFACE]\nHISTORY 2\n");
    for (const char* t : {"first", "second", "third"}) HistoryAdd(101, t);
    HistoryAdd(123, "*.ZIP");
    HistoryAdd(130, "2:5020/1");  // an address: not kept
    SaveLastingHistory();
    ClearHistory();
    LoadLastingHistory();
    ASSERT_EQ(HistoryCount(101), 2);
    EXPECT_EQ(HistoryStr(101, 0), "third");
    EXPECT_EQ(HistoryStr(101, 1), "second");
    EXPECT_EQ(HistoryStr(123, 0), "*.ZIP");
    EXPECT_EQ(HistoryCount(130), 0);
    // HISTORY 0 keeps nothing and reads nothing.
    LoadConfigText("[INTERFACE]\nHISTORY 0\n");
    ClearHistory();
    LoadLastingHistory();
    EXPECT_EQ(HistoryCount(101), 0);
}

// An opened list's name with letters cp866 lacks comes back with them.
TEST_F(AppHistoryTest, NamesWithLettersCp866LacksComeBack) {
    const std::string entry = HistoryEntry("/fido/Mal/AAO.lst", {{7, U'\u00e5'}, {10, U'\u00c5'}});
    HistoryAdd(100, entry);
    SaveLastingHistory();
    ClearHistory();
    LoadLastingHistory();
    ASSERT_EQ(HistoryCount(100), 1);
    const TShownText shown = ShownHistoryEntry(HistoryStr(100, 0));
    EXPECT_EQ(shown.cells, "/fido/Mal/AAO.lst");
    EXPECT_EQ(shown.wide, (std::vector<std::pair<int, char32_t>>{{7, U'\u00e5'}, {10, U'\u00c5'}}));
}

}  // namespace
}  // namespace nivra
