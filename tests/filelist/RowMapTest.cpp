// The filter view's model: which entries a query keeps (text in the entry
// or its continuation lines, masks, field conditions), the rows shown for
// them (headers, continuation lines), translating rows and lines, and
// narrowing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListStore.h"
#include "filelist/RowMap.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"

namespace nivra {
namespace {

using storetest::ScratchDir;
using storetest::WriteBytes;

// Lines: 0 intro; area One at 1 (header 1-2), area Two at 7 (header 7-8),
// area Three at 12 (no entry matches most queries there).
const char* const kList =
    "Files of the board\n"                        // 0
    "Area: One\n"                                 // 1
    "----\n"                                      // 2
    "A.ZIP       100 01-01-26 first archive\n"    // 3
    "                         with NODELIST\n"    // 4  continuation of 3
    "B.TXT   2000000 06-15-26 a big text\n"       // 5
    "                         second line\n"      // 6  continuation of 5
    "Area: Two\n"                                 // 7
    "----\n"                                      // 8
    "C.ZIP       300 03-01-25 old zip\n"          // 9
    "D.ARJ       400 02-01-26 nodelist packed\n"  // 10
    "E.ZIP      5000 12/31/26 newest\n"           // 11
    "Area: Three\n"                               // 12
    "----\n"                                      // 13
    "F.LZH        10 01-01-90 ancient\n";         // 14

class RowMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAreaTemplates(
            std::make_unique<TAreaTemplates>(ParseTemplates("[TEMPLATE area]\nArea: ~A\n----\n[END]\n")));
        WriteBytes(dir.File("ROWS.TXT"), kList);
        store.SetTemplates(AreaTemplates());
        ASSERT_TRUE(store.Init(dir.File("ROWS.TXT"), 0));
        ASSERT_EQ(store.Areas.Count(), 3);
    }
    void TearDown() override { SetAreaTemplates(nullptr); }

    std::vector<int32_t> Entries(const std::string& text, int where, const char* mask,
                                 const TEntryConditions& conditions, int threads = 1) const {
        const TSearchPattern pattern(text, false);
        TFilterQuery query;
        if (!text.empty()) query.pattern = &pattern;
        query.where = where;
        query.mask = mask;
        query.conditions = conditions;
        return FilterEntries(store, query, TCodePage::Cp866, threads);
    }

    ScratchDir dir;
    TListStore store;
};

constexpr int kBoth = TSearchRec::kNames | TSearchRec::kComments;

TEST_F(RowMapTest, QueriesKeepTheEntriesTheyDescribe) {
    TEntryConditions since2026;
    since2026.since = 20260101;
    TEntryConditions big;
    big.minSize = 1 << 20;
    TEntryConditions areaTwo;
    areaTwo.area = "two";
    TEntryConditions sinceInOne;
    sinceInOne.since = 20260101;
    sinceInOne.area = "One";
    const struct {
        const char* name;
        std::string text;
        int where;
        const char* mask;
        TEntryConditions conditions;
        std::vector<int32_t> entries;
    } cases[] = {
        // A hit in a continuation line keeps its entry, once.
        {"text in entry or continuation", "nodelist", kBoth, "", {}, {3, 10}},
        {"names only pass over descriptions", "nodelist", TSearchRec::kNames, "", {}, {}},
        {"a name", "b.txt", TSearchRec::kNames, "", {}, {5}},
        // Header and intro lines hold the text but are no entries.
        {"text only outside entries", "area", kBoth, "", {}, {}},
        {"text in two lines of one entry", "st", kBoth, "", {}, {3, 10, 11}},
        {"mask", "", kBoth, "*.ZIP", {}, {3, 9, 11}},
        // A mask's longest plain run narrows the names matched first.
        {"mask of wildcards only", "", kBoth, "?.*", {}, {3, 5, 9, 10, 11, 14}},
        {"mask with runs between wildcards", "", kBoth, "*.Z?P", {}, {3, 9, 11}},
        {"mask without wildcards: a prefix", "", kBoth, "D", {}, {10}},
        {"mask and date", "", kBoth, "*.ZIP", since2026, {3, 11}},
        {"size alone", "", kBoth, "", big, {5}},
        {"area by name, any case", "", kBoth, "", areaTwo, {9, 10, 11}},
        {"text and area", "zip", kBoth, "", areaTwo, {9, 11}},
        {"date within an area", "", kBoth, "", sinceInOne, {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Entries(c.text, c.where, c.mask, c.conditions), c.entries);
    }
}

TEST_F(RowMapTest, RowsAreEntriesWithContinuationsUnderTheirHeaders) {
    TRowMap map;
    EXPECT_FALSE(map.Active());
    EXPECT_EQ(map.Rows(15), 15);
    EXPECT_EQ(map.LineOf(7), 7);
    EXPECT_EQ(map.RowOf(7), 7);

    // Entries 3 and 10: area One's header, 3 and its continuation, area
    // Two's header, 10; area Three has none and shows nothing.
    map.Show(store, {3, 10});
    ASSERT_TRUE(map.Active());
    const std::vector<int32_t> rows = {1, 2, 3, 4, 7, 8, 10};
    ASSERT_EQ(map.Rows(15), static_cast<int32_t>(rows.size()));
    for (int32_t r = 0; r < map.Rows(15); ++r)
        EXPECT_EQ(map.LineOf(r), rows[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(map.LineOf(-1), -1);
    EXPECT_EQ(map.LineOf(7), -1);
    EXPECT_EQ(map.TotalEntries(), 6);
    EXPECT_EQ(map.Entries(), (std::vector<int32_t>{3, 10}));

    const struct {
        int32_t line;
        int32_t row;
    } lines[] = {
        {3, 2},   // shown: its own row
        {0, 0},   // before the first shown line: the first row
        {5, 4},   // hidden: the next shown line's row (7)
        {9, 6},   // hidden: 10
        {14, 6},  // past the last shown line: the last row
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(map.RowOf(c.line), c.row);
        EXPECT_EQ(map.Shows(c.line), map.LineOf(c.row) == c.line);
    }

    map.Clear();
    EXPECT_FALSE(map.Active());
    EXPECT_EQ(map.Rows(15), 15);
    EXPECT_TRUE(map.Shows(5));
}

TEST_F(RowMapTest, AnEntryBeforeAnyAreaHasNoHeaderAndNarrowingKeepsTheCommonEntries) {
    WriteBytes(dir.File("EARLY.TXT"), std::string("X.ZIP 1 01-01-26 before areas\n") + kList);
    TListStore early;
    early.SetTemplates(AreaTemplates());
    ASSERT_TRUE(early.Init(dir.File("EARLY.TXT"), 0));
    TRowMap map;
    map.Show(early, {0, 4});
    // 0 and the line after it (a line of text, its continuation as its
    // freq's description takes it); header 2, 3; entry 4 and 5.
    EXPECT_EQ(map.Rows(early.LineCount()), 6);
    EXPECT_EQ(map.LineOf(2), 2);
    EXPECT_EQ(map.LineOf(4), 4);

    EXPECT_EQ(CommonEntries({3, 5, 9, 11}, {1, 3, 11, 14}), (std::vector<int32_t>{3, 11}));
    EXPECT_TRUE(CommonEntries({3}, {}).empty());
}

TEST_F(RowMapTest, EntryOfLineFollowsContinuationsOnly) {
    const struct {
        int32_t line;
        int32_t entry;
        // 15 is the empty line after the last line feed: text after an entry.
    } cases[] = {{3, 3}, {4, 3}, {6, 5}, {15, 14}, {0, -1}, {1, -1}, {2, -1}, {16, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(EntryOfLine(store, c.line), c.entry);
    }
}

// Continuation lines that straddle the threads' ranges name their entry
// in both ranges; it is kept once, and every thread count keeps the same.
TEST(RowMapThreads, EveryThreadCountKeepsTheSameEntries) {
    ScratchDir dir;
    // Five lines an entry and an odd count of entries: the two ranges
    // meet inside an entry's continuation lines.
    constexpr int kFiles = 30001;
    std::string list;
    for (int n = 0; n < kFiles; ++n) {
        list += "F" + std::to_string(n) + ".ZIP  " + std::to_string(100 + n % 900) + " 01-01-26 file\n";
        for (int k = 0; k < 4; ++k) list += "                 see nodelist\n";
    }
    WriteBytes(dir.File("MANY.TXT"), list);
    TListStore store;
    ASSERT_TRUE(store.Init(dir.File("MANY.TXT"), 0));
    ASSERT_EQ(store.LineCount(), 5 * kFiles + 1);  // and the empty line after the last line feed
    ASSERT_EQ(SearchRanges(store, 2).size(), 2u);
    ASSERT_NE(SearchRanges(store, 2)[1].first % 5, 0);
    const TSearchPattern pattern("nodelist", false);
    TFilterQuery query;
    query.pattern = &pattern;
    const std::vector<int32_t> one = FilterEntries(store, query, TCodePage::Cp866, 1);
    EXPECT_EQ(one.size(), std::size_t{kFiles});
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(FilterEntries(store, query, TCodePage::Cp866, threads), one);
    }
}

TEST(EntryConditions, SizeBoundsAsTyped) {
    const struct {
        const char* text;
        bool ok;
        std::optional<std::int64_t> min, max;
    } cases[] = {
        {">10M", true, (std::int64_t{10} << 20) + 1, std::nullopt},
        {"<100K", true, std::nullopt, 102399},
        {">=1M <=2M", true, std::int64_t{1} << 20, std::int64_t{2} << 20},
        {"  >1k\t<5K ", true, 1025, 5119},
        {"", true, std::nullopt, std::nullopt},
        {"10M", false, std::nullopt, std::nullopt},
        {">", false, std::nullopt, std::nullopt},
        {">1M <x", false, std::nullopt, std::nullopt},  // nothing changes on a bad word
        {"=5", false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TEntryConditions conditions;
        EXPECT_EQ(ParseSizeBounds(c.text, conditions), c.ok);
        EXPECT_EQ(conditions.minSize, c.min);
        EXPECT_EQ(conditions.maxSize, c.max);
    }
}

}  // namespace
}  // namespace nivra
