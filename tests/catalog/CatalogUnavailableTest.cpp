// A catalog that cannot be used never stops anyone: read-only, locked by
// another program, damaged, full, of a newer or an older schema; and two
// programs recording at once.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "CatalogTestUtil.h"

namespace nivra {
namespace {

using cattest::Entry;
using cattest::WriteAndLoad;
using test::TempDir;

std::vector<Entry> ManyEntries(int count, const std::string& prefix) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({prefix + std::to_string(i) + ".ZIP", std::to_string(1000 + i), "01-01-27"});
    return entries;
}

// Two versions of one list and a catalog that has the first.
struct TwoWeeks {
    TempDir dir;
    std::string db = dir.File("catalog.db");
    cattest::Loaded w1 =
        WriteAndLoad(dir, "w1", "FILES.TXT", cattest::ListText("2:5020/52", ManyEntries(50, "A")));
    cattest::Loaded w2 =
        WriteAndLoad(dir, "w2", "FILES.TXT", cattest::ListText("2:5020/52", ManyEntries(60, "A")));
    TwoWeeks() {
        auto c = TCatalog::Open(db);
        EXPECT_TRUE(c->Record(w1.list, 100)) << c->Why();
    }
};

int64_t Count(const std::string& db, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    int64_t n = -1;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(h);
    return n;
}

TEST(CatalogUnavailable, ReadOnlyGivesMarksButRecordsNothing) {
    TwoWeeks t;
    ASSERT_EQ(::chmod(t.db.c_str(), 0444), 0);
    auto c = TCatalog::Open(t.db);
    ASSERT_TRUE(c->Usable());
    EXPECT_TRUE(c->ReadOnly());
    EXPECT_EQ(c->Why(), "the catalog is read-only");
    auto marks = c->Compare(t.w2.list);
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->lines.size(), 10u);
    EXPECT_FALSE(c->Record(t.w2.list, 200));
    c.reset();
    ::chmod(t.db.c_str(), 0644);
    EXPECT_EQ(Count(t.db, "SELECT count(*) FROM version"), 1);
}

// Each case leaves the catalog unusable for the reason given, and the
// program's work (loading, comparing) goes on with nothing marked.
TEST(CatalogUnavailable, DamagedFullAndForeignCatalogsSayWhy) {
    struct Case {
        const char* what;
        std::function<void(const std::string& db)> spoil;
        TCatalogOptions options;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"truncated",
         [](const std::string& db) { std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2); },
         {},
         "the catalog is damaged"},
        {"not a database",
         [](const std::string& db) {
             std::filesystem::remove(db);
             std::FILE* f = std::fopen(db.c_str(), "w");
             std::fputs("FILES.TXT 2:5020/52 this is a text file, not a catalog\n", f);
             std::fclose(f);
         },
         {},
         "the catalog is damaged"},
        {"full", [](const std::string& db) { std::filesystem::remove(db); },
         TCatalogOptions{5000, 12, nullptr}, "the catalog is full"},
        // Nothing the catalog foresees: SQLite's own words, not the
        // "not an error" a later call leaves on the connection.
        {"a table missing",
         [](const std::string& db) {
             sqlite3* h = nullptr;
             sqlite3_open(db.c_str(), &h);
             sqlite3_exec(h, "DROP TABLE area", nullptr, nullptr, nullptr);
             sqlite3_close(h);
         },
         {},
         "catalog error: no such table: area"},
        {"newer schema",
         [](const std::string& db) {
             sqlite3* h = nullptr;
             sqlite3_open(db.c_str(), &h);
             sqlite3_exec(h, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
             sqlite3_close(h);
         },
         {},
         "the catalog was written by a newer version of the program"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TwoWeeks t;
        // Many pages, so that half the file loses some of the entries.
        {
            auto c = TCatalog::Open(t.db);
            for (int i = 0; i < 8; ++i) {
                auto w =
                    WriteAndLoad(t.dir, "more" + std::to_string(i), "L" + std::to_string(i) + ".TXT",
                                 cattest::ListText("2:5020/52", ManyEntries(200, "B" + std::to_string(i))));
                ASSERT_TRUE(c->Record(w.list, 100));
            }
        }
        k.spoil(t.db);
        const auto big =
            WriteAndLoad(t.dir, "big", "BIG.TXT", cattest::ListText("2:5020/52", ManyEntries(3000, "C")));
        auto c = TCatalog::Open(t.db, k.options);
        // A damaged file may open; it fails on first use.
        if (c->Usable()) {
            auto marks = c->Compare(t.w2.list);
            if (marks) {
                EXPECT_FALSE(c->Record(big.list, 200));
            }
        }
        EXPECT_FALSE(c->Usable());
        EXPECT_EQ(c->Why(), k.why);
        EXPECT_FALSE(c->Compare(t.w2.list));
        EXPECT_FALSE(c->Record(t.w2.list, 300));
        EXPECT_FALSE(c->NewFiles());
    }
}

// A real file system that fills up (a small tmpfs; mounting needs root).
TEST(CatalogUnavailable, AFullFileSystemSaysSoAndKeepsWhatWasThere) {
    TempDir dir;
    const std::string mnt = dir.File("small");
    std::filesystem::create_directory(mnt);
    if (std::system(("mount -t tmpfs -o size=160k tmpfs '" + mnt + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    struct Unmount {
        std::string at;
        ~Unmount() { (void)!std::system(("umount '" + at + "'").c_str()); }
    } unmount{mnt};
    const std::string db = mnt + "/catalog.db";
    const auto small =
        WriteAndLoad(dir, "s", "SMALL.TXT", cattest::ListText("2:5020/52", ManyEntries(20, "S")));
    const auto big =
        WriteAndLoad(dir, "b", "BIG.TXT", cattest::ListText("2:5020/52", ManyEntries(20000, "B")));
    auto c = TCatalog::Open(db);
    ASSERT_TRUE(c->Usable()) << c->Why();
    ASSERT_TRUE(c->Record(small.list, 100));
    EXPECT_FALSE(c->Record(big.list, 200));
    EXPECT_EQ(c->Why(), "the catalog is full");
    c.reset();
    EXPECT_EQ(Count(db, "SELECT count(*) FROM entry"), 20);
}

// fork() is taken for another program: the locks are per process.
TEST(CatalogUnavailable, LockedByAnotherProgramWaitsThenGivesUp) {
    TwoWeeks t;
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(t.db.c_str(), &h);
        sqlite3_exec(h, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM entry WHERE 0;", nullptr,
                     nullptr, nullptr);
        char c = 'r';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        sqlite3_close(h);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    auto locked = TCatalog::Open(t.db, TCatalogOptions{200, 0, nullptr});
    if (locked->Usable()) {
        EXPECT_FALSE(locked->Compare(t.w2.list));
    }
    EXPECT_EQ(locked->Why(), "the catalog is locked by another program");
    (void)!::write(done[1], &c, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Once the other program is gone, a new catalog works.
    auto free = TCatalog::Open(t.db);
    ASSERT_TRUE(free->Usable()) << free->Why();
    EXPECT_EQ(free->Compare(t.w2.list)->lines.size(), 10u);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(CatalogUnavailable, TwoProgramsRecordingAtOnceBothLand) {
    TempDir dir;
    const std::string db = dir.File("catalog.db");
    TCatalog::Open(db);  // the schema, so that both only record
    constexpr int kPrograms = 2, kLists = 6;
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            auto c = TCatalog::Open(db);
            for (int l = 0; l < kLists && ok; ++l) {
                const std::string name = "P" + std::to_string(p) + "L" + std::to_string(l) + ".TXT";
                auto w =
                    WriteAndLoad(dir, name, name, cattest::ListText("2:5020/52", ManyEntries(3000, name)));
                ok = c->Record(w.list, 100 + l);
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Count(db, "SELECT count(*) FROM list"), kPrograms * kLists);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM entry"), kPrograms * kLists * 3000);
}

TEST(CatalogUnavailable, ACancelledRecordLeavesTheCatalogAsItWas) {
    TwoWeeks t;
    auto c = TCatalog::Open(t.db);
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(c->Record(t.w2.list, 200, &cancel));
    EXPECT_TRUE(c->Usable());
    EXPECT_EQ(Count(t.db, "SELECT count(*) FROM version"), 1);
    EXPECT_EQ(Count(t.db, "SELECT count(*) FROM entry"), 50);
    EXPECT_EQ(c->Compare(t.w2.list)->lines.size(), 10u);
}

// A catalog of an older schema is brought up to date and keeps what it
// had; a step a later program adds runs once, also with two programs.
TEST(CatalogUnavailable, AnOlderSchemaIsMigratedAndKeepsItsHistory) {
    TwoWeeks t;
    const int today = CatalogMigrations().back().version;
    ASSERT_EQ(Count(t.db, "PRAGMA user_version"), today);
    std::vector<TCatalogMigration> later = CatalogMigrations();
    later.push_back({today + 1, "CREATE TABLE later_step(id INTEGER PRIMARY KEY, name TEXT NOT NULL)"});
    const TCatalogOptions options{5000, 0, &later};
    auto c = TCatalog::Open(t.db, options);
    ASSERT_TRUE(c->Usable()) << c->Why();
    EXPECT_EQ(c->SchemaVersion(), today + 1);
    EXPECT_EQ(Count(t.db, "SELECT count(*) FROM later_step"), 0);
    EXPECT_EQ(c->Compare(t.w2.list)->lines.size(), 10u);
    auto again = TCatalog::Open(t.db, options);
    EXPECT_TRUE(again->Usable()) << again->Why();
    // The program of today opens it no more: it knows no step 2.
    auto older = TCatalog::Open(t.db);
    EXPECT_FALSE(older->Usable());
}

}  // namespace
}  // namespace nivra
