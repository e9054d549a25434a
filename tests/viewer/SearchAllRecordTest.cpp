// Lists that Search all lists went through are recorded in the catalog of
// seen lists, under the board their window would propose, once the search
// is over: the next week's list then marks only what is new.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "catalog/Catalog.h"
#include "catalog/CatalogEntries.h"
#include "catalog/CatalogJob.h"
#include "filelist/ListStore.h"
#include "filelist/SearchAll.h"
#include "support/TempDir.h"
#include "viewer/SearchAllWindow.h"

namespace nivra {
namespace {

std::string Week(bool second) {
    std::string text = "           Files of The Test Board, 2:5020/52\r\n\r\n";
    text += "NODELIST.Z01     1234  01-01-27  The weekly nodelist\r\n";
    text += "GAME.ZIP         5678  01-01-27  A game\r\n";
    if (second) text += "NEWTOOL.ZIP      4321  08-01-27  A new tool for the nodelist\r\n";
    return text;
}

TEST(SearchAllRecord, ASearchedListIsKnownNextWeek) {
    test::TempDir dir;
    const std::string catalog = dir.File("catalog.db");
    ::setenv("NIVRA_CATALOG", catalog.c_str(), 1);
    ASSERT_TRUE(dir.Write("boards/BBSFILES.TXT", Week(false)));
    {
        std::vector<TSearchAllList> lists = {{dir.File("boards/BBSFILES.TXT"), 0, ParserSwitches{}, {}}};
        TSeenLists seen(lists);
        TSearchAllRun run(std::move(lists), nullptr, "nodelist", false, 3, 1, seen.Hook());
        run.Wait();
        EXPECT_EQ(seen.Count(), 1u);
        seen.Record();
    }
    EXPECT_EQ(SearchRecorder().Wait(), "");
    ::setenv("NIVRA_CATALOG", "NO", 1);

    ASSERT_TRUE(dir.Write("boards/BBSFILES.TXT", Week(true)));
    TListStore store;
    ASSERT_TRUE(store.Init(dir.File("boards/BBSFILES.TXT"), 0));
    FtnAddress board;
    board.Zone = 2, board.Net = 5020, board.Node = 52;  // what the To dialog proposes: the header's
    std::unique_ptr<TCatalog> cat = TCatalog::Open(catalog);
    ASSERT_TRUE(cat->Usable()) << cat->Why();
    const std::optional<TCatalogMarks> marks =
        cat->Compare(CatalogListOf(store, dir.File("boards/BBSFILES.TXT"), board));
    ASSERT_TRUE(marks.has_value());
    EXPECT_EQ(marks->lines, std::vector<int32_t>{4});
}

// A packed list is searched in its unpacked copy, which is gone after the
// run: the catalog keeps the archive, under the member's name.
TEST(SearchAllRecord, APackedListIsKeptByItsArchive) {
    test::TempDir dir;
    const std::string catalog = dir.File("catalog.db");
    ::setenv("NIVRA_CATALOG", catalog.c_str(), 1);
    ASSERT_TRUE(dir.Write("temp/BBSFILES.TXT", Week(false)));
    {
        std::vector<TSearchAllList> lists = {{dir.File("temp/BBSFILES.TXT"), 0, ParserSwitches{}, {}}};
        lists[0].archive = dir.File("boards/BBSFILES.ZIP");
        TSeenLists seen(lists);
        TSearchAllRun run(std::move(lists), nullptr, "nodelist", false, 3, 1, seen.Hook());
        run.Wait();
        seen.Record();
    }
    EXPECT_EQ(SearchRecorder().Wait(), "");
    ::setenv("NIVRA_CATALOG", "NO", 1);
    std::unique_ptr<TCatalog> cat = TCatalog::Open(catalog);
    ASSERT_TRUE(cat->Usable()) << cat->Why();
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(cat->Db(), "SELECT name, path FROM list", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "BBSFILES.TXT");
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)), dir.File("boards/BBSFILES.ZIP"));
    EXPECT_EQ(sqlite3_step(q), SQLITE_DONE);
    sqlite3_finalize(q);
}

}  // namespace
}  // namespace nivra
