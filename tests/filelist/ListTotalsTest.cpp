/*
 * Checks the count and byte sum taken over a store's file entries, both for ordinary lists and
 * where sizes or sums outgrow 32 bits. Each test writes a list to a temporary directory, opens it
 * with Init and passes the store to TotalFileEntries.
 */
#include "filelist/ListTotals.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

// The heading, the empty line and the continuation line add nothing, which leaves 1000 + 2500 =
// 3500.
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
    const TFileTotals totals = TotalFileEntries(store);
    EXPECT_EQ(totals.Count, 2);
    EXPECT_EQ(totals.Bytes, 3500);
}

TEST(ListTotalsTest, SumPassesTwoGigabytes) {
    test::TempDir dir;
    std::string list;
    // Each size fits a signed 32-bit integer; only the sum, 3000000000, passes 2147483647.
    for (int i = 0; i < 3; ++i) list += "BIG" + std::to_string(i) + ".ZIP 1000000000 01-02-99 Big file\n";
    ASSERT_TRUE(dir.Write("big.lst", list));
    TListStore store;
    ASSERT_TRUE(store.Init(dir.File("big.lst"), stoEraseIndex));
    const TFileTotals totals = TotalFileEntries(store);
    EXPECT_EQ(totals.Count, 3);
    EXPECT_EQ(totals.Bytes, 3000000000LL);
}

// Entries of 2 GiB and more: the record holds 2^31 - 1, EntrySize and the
// totals the size as written, from a table built now or reused from the
// index, under either build's parser, whatever switches a list opened
// later has set meanwhile.
TEST(ListTotalsTest, EntriesOfTwoGigabytesAndMoreKeepTheirSize) {
    const std::string list =
        "Files of the board\n"
        "HUGE.ISO 4,294,967,296 01-02-99 DVD image\n"
        "EXACT.ISO 2147483647 01-02-99 the largest record size\n"
        "LONGFILENAME.ISO 5000M 01-02-99 long name\n"
        "SMALL.ZIP 1000 01-02-99 small\n";
    const int64_t expected[] = {0, 4294967296, 2147483647, 5242880000, 1000};
    // INT32_MAX stands both for a size of exactly that value and for anything larger, so the
    // record alone cannot tell EXACT.ISO from HUGE.ISO.
    const int32_t records[] = {0, INT32_MAX, INT32_MAX, INT32_MAX, 1000};
    for (const BuildKind build : {BuildKind::Dos, BuildKind::Os2}) {
        for (const bool reuse : {false, true}) {
            SCOPED_TRACE(std::string(build == BuildKind::Dos ? "dos" : "os2") +
                         (reuse ? " reused" : " built"));
            ScopedBuildProfile profile(build);
            // A new directory each round keeps an index from an earlier round out of the "built"
            // case.
            test::TempDir dir;
            ASSERT_TRUE(dir.Write("big.lst", list));
            ParserSwitches longNames;
            longNames.longNames = true;
            if (reuse) {
                // This store creates the index and is destroyed at the end of the block, before
                // the second one opens the same list with equal switches.
                TListStore first;
                first.SetSwitches(longNames);
                ASSERT_TRUE(first.Init(dir.File("big.lst"), stoCreateIndex));
            }
            TListStore store;
            store.SetSwitches(longNames);
            ASSERT_TRUE(store.Init(dir.File("big.lst"), stoCreateIndex));
            // Makes sure the round takes the path it is named for; the sizes below must be the
            // same either way.
            EXPECT_EQ(store.IndexReused(), reuse);
            for (int32_t n = 0; n < 5; ++n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(store.EntrySize(n), expected[n]);
                if (n > 0) {
                    EXPECT_EQ(store.GetLineRec(n).Type(), ltFileEntry);
                }
                EXPECT_EQ(store.GetLineRec(n).Size, records[n]);
            }
            const TFileTotals totals = TotalFileEntries(store);
            EXPECT_EQ(totals.Count, 4);
            // The first literal is too large for int, so the whole sum is computed in 64 bits:
            // 11685331943, well above what the capped records would add up to.
            EXPECT_EQ(totals.Bytes, 4294967296 + 2147483647 + 5242880000 + 1000);
        }
    }
}

}  // namespace
}  // namespace nivra
