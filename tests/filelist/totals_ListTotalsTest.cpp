/*
 * Each test writes a small list to a temporary directory, opens it as a store and checks the entry
 * count and byte sum that TotalFileEntries returns.
 */
#include "filelist/ListTotals.h"

#include <gtest/gtest.h>

#include "filelist/ListStore.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

TEST(ListTotalsTest, CountsFileEntriesOnly) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("t.lst",
                          "Files of the board 2:5020/1\n"
                          "\n"
                          "FIRST.ZIP    1000 01-02-99 First file\n"
                          "                         continued\n"
                          "SECOND.ARJ   2500 01-02-99 Second file\n"));
    TListStore store;
    ASSERT_TRUE(store.Init(dir.File("t.lst"), stoEraseIndex));
    // The heading, the blank line and the continuation line add nothing: two entries remain, 1000
    // + 2500 = 3500.
    const TFileTotals totals = TotalFileEntries(store);
    EXPECT_EQ(totals.Count, 2);
    EXPECT_EQ(totals.Bytes, 3500);
}

TEST(ListTotalsTest, SumPassesTwoGigabytes) {
    test::TempDir dir;
    std::string list;
    // Three entries of 1,000,000,000 bytes sum to 3,000,000,000, beyond the 2,147,483,647 a signed
    // 32-bit total can hold.
    for (int i = 0; i < 3; ++i) list += "BIG" + std::to_string(i) + ".ZIP 1000000000 01-02-99 Big file\n";
    ASSERT_TRUE(dir.Write("big.lst", list));
    TListStore store;
    ASSERT_TRUE(store.Init(dir.File("big.lst"), stoEraseIndex));
    const TFileTotals totals = TotalFileEntries(store);
    EXPECT_EQ(totals.Count, 3);
    EXPECT_EQ(totals.Bytes, 3000000000LL);
}

}  // namespace
}  // namespace nivra
