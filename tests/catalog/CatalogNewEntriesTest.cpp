// What counts as new: weekly versions of one board's list, two boards with
// one list name, DFS lists, dates asked for, and the New files query.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CatalogTestUtil.h"
#include "filelist/Crc32.h"
#include "platform/Profile.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using cattest::Entry;
using cattest::Load;
using cattest::NamesAt;
using cattest::WriteAndLoad;
using test::TempDir;

constexpr int64_t kWeek1 = 1798934400;  // 2027-01-04 (a Monday)
constexpr int64_t kWeek2 = kWeek1 + 7 * 86400;
constexpr int64_t kWeek3 = kWeek2 + 7 * 86400;

const std::vector<Entry> kWeek1Entries = {
    {"ARJ250.EXE", "229,312", "02-15-95", "ARJ archiver 2.50"},
    {"BINKD10.ZIP", "312K", "03-11-97", "binkd mailer"},
    {"FDNODE.ZIP", "1,024", "01-01-96", "Nodelist compiler"},
    {"GOLDED.ZIP", "880,100", "06-05-99", "Message editor"},
    {"OLDONE.ZIP", "1000", "01-02-90", "Removed next week"},
    {"README.TXT", "5,000", "11-11-98", "Read me first"},
};

// Week 2: one removed, one resized, one renamed, one re-dated, two added,
// one description changed (not new: the description is no part of it).
const std::vector<Entry> kWeek2Entries = {
    {"ARJ250.EXE", "229,312", "02-15-95", "ARJ archiver 2.50 (the last DOS one)"},
    {"BINKD10.ZIP", "313K", "03-11-97", "binkd mailer"},
    {"FDNODE2.ZIP", "1,024", "01-01-96", "Nodelist compiler"},
    {"GOLDED.ZIP", "880,100", "06-06-99", "Message editor"},
    {"NEWTOOL.ZIP", "42,000", "01-01-27", "Brand new"},
    {"README.TXT", "5,000", "11-11-98", "Read me first"},
    {"ZZTOP.ZIP", "77", "01-02-27", "Also new"},
};

std::string Board1(const std::vector<Entry>& e) { return cattest::ListText("2:5020/52", e); }

std::unique_ptr<TCatalog> OpenIn(const TempDir& dir) {
    auto c = TCatalog::Open(dir.File("state/nivra/catalog.db"));
    EXPECT_TRUE(c->Usable()) << c->Why();
    return c;
}

TEST(CatalogNewEntries, WeeklyVersionsOfOneBoardsList) {
    TempDir dir;
    auto catalog = OpenIn(dir);
    const auto w1 = WriteAndLoad(dir, "w1", "FILES.TXT", Board1(kWeek1Entries));
    ASSERT_EQ(w1.list.boards, std::vector<std::string>{"2:5020/52"});
    ASSERT_EQ(w1.list.entries.size(), 6u);
    EXPECT_EQ(w1.list.entries[1].size, 312 * 1024);
    EXPECT_EQ(w1.list.entries[1].date, "03-11-97");

    // The first version of a list marks nothing, before and after recording.
    auto first = catalog->Compare(w1.list);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->lines.empty());
    EXPECT_FALSE(first->known);
    ASSERT_TRUE(catalog->Record(w1.list, kWeek1));
    EXPECT_TRUE(catalog->Compare(w1.list)->lines.empty());

    // Week 2, under another directory and in lower case: the same list.
    const auto w2 = WriteAndLoad(dir, "w2", "files.txt", Board1(kWeek2Entries));
    const std::vector<std::string> expected = {"BINKD10.ZIP", "FDNODE2.ZIP", "GOLDED.ZIP", "NEWTOOL.ZIP",
                                               "ZZTOP.ZIP"};
    auto before = catalog->Compare(w2.list);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->known);
    EXPECT_EQ(NamesAt(w2, before->lines), expected);
    EXPECT_EQ(before->since, kWeek1);
    ASSERT_TRUE(catalog->Record(w2.list, kWeek2));
    // Opened again: the same marks, from the catalog now.
    auto after = catalog->Compare(w2.list);
    EXPECT_EQ(NamesAt(w2, after->lines), expected);
    EXPECT_EQ(after->since, kWeek1);
    // Week 1 opened again still marks nothing.
    EXPECT_TRUE(catalog->Compare(w1.list)->lines.empty());

    // Week 3 brings back the removed file and the old size: seen before.
    std::vector<Entry> week3 = kWeek2Entries;
    week3.push_back({"OLDONE.ZIP", "1000", "01-02-90", "Back again"});
    week3.push_back({"BINKD10.ZIP", "312K", "03-11-97", "binkd mailer"});
    const auto w3 = WriteAndLoad(dir, "w3", "FILES.TXT", Board1(week3));
    auto third = catalog->Compare(w3.list);
    EXPECT_TRUE(third->lines.empty());
    EXPECT_EQ(third->since, kWeek2);
}

// The builds' parsers keep columns 1-based (DOS) and 0-based (OS/2): the
// catalog must take the same name, size and date from either, or one
// program would find everything new in a list the other recorded.
TEST(CatalogNewEntries, BothBuildsTakeTheSameEntries) {
    TempDir dir;
    std::vector<std::vector<std::string>> seen;
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        ScopedBuildProfile profile(kind);
        const auto l =
            WriteAndLoad(dir, kind == BuildKind::Dos ? "dos" : "os2", "FILES.TXT", Board1(kWeek2Entries));
        std::vector<std::string> entries;
        for (const TCatalogEntry& e : l.list.entries)
            entries.push_back(e.name + "|" + std::to_string(e.size) + "|" + e.date + "|" +
                              std::to_string(e.digest));
        seen.push_back(entries);
    }
    ASSERT_EQ(seen[0].size(), kWeek2Entries.size());
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0][1],
              "BINKD10.ZIP|320512|03-11-97|" + std::to_string(Crc32Update(0, "binkd mailer", 12)));
}

TEST(CatalogNewEntries, TwoBoardsWithOneListNameAreTwoLists) {
    TempDir dir;
    auto catalog = OpenIn(dir);
    const auto a1 = WriteAndLoad(dir, "a1", "FILES.TXT", cattest::ListText("2:5020/52", kWeek1Entries));
    ASSERT_TRUE(catalog->Record(a1.list, kWeek1));
    // Board B's first list: nothing new, though it lacks what A has.
    const auto b1 = WriteAndLoad(dir, "b1", "FILES.TXT", cattest::ListText("2:450/1", {kWeek2Entries[4]}));
    ASSERT_EQ(b1.list.boards, std::vector<std::string>{"2:450/1"});
    EXPECT_TRUE(catalog->Compare(b1.list)->lines.empty());
    ASSERT_TRUE(catalog->Record(b1.list, kWeek1));
    // B's second list holds A's files: new on B.
    const auto b2 = WriteAndLoad(dir, "b2", "FILES.TXT", cattest::ListText("2:450/1", kWeek2Entries));
    EXPECT_EQ(NamesAt(b2, catalog->Compare(b2.list)->lines),
              (std::vector<std::string>{"ARJ250.EXE", "BINKD10.ZIP", "FDNODE2.ZIP", "GOLDED.ZIP",
                                        "README.TXT", "ZZTOP.ZIP"}));
}

TEST(CatalogNewEntries, ADfsListIsOneListPerAreaBoard) {
    TempDir dir;
    const TAreaTemplates templates = ParseTemplates(cattest::kFrameTemplates);
    auto catalog = OpenIn(dir);
    const std::vector<Entry> one = {{"ONE.ZIP", "100", "01-01-26"}, {"SHARED.ZIP", "200", "01-01-26"}};
    const std::vector<Entry> two = {{"TWO.ZIP", "300", "01-01-26"}};
    auto dfs = [&](const std::vector<Entry>& a, const std::vector<Entry>& b) {
        return "All boards of the region\n\n" + cattest::FrameHeader("UTIL1", "2:5020/1") +
               cattest::EntryLines(a) + cattest::FrameHeader("UTIL2", "2:5020/2") + cattest::EntryLines(b);
    };
    const auto w1 = WriteAndLoad(dir, "w1", "REGION.LST", dfs(one, two), &templates);
    // The list names no board of its own: its first address stands for it.
    ASSERT_EQ(w1.list.boards, (std::vector<std::string>{"2:5020/1", "2:5020/2"}));
    ASSERT_TRUE(catalog->Record(w1.list, kWeek1));
    // SHARED.ZIP moves from the first board to the second: new there.
    const auto w2 = WriteAndLoad(dir, "w2", "REGION.LST", dfs({one[0]}, {two[0], one[1]}), &templates);
    EXPECT_EQ(NamesAt(w2, catalog->Compare(w2.list)->lines), std::vector<std::string>{"SHARED.ZIP"});
    // The New files window names its board and its area.
    ASSERT_TRUE(catalog->Record(w2.list, kWeek2));
    auto files = catalog->NewFiles();
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 1u);
    EXPECT_EQ(files->front().board, "2:5020/2");
    EXPECT_EQ(files->front().area, "UTIL2");
    EXPECT_EQ(files->front().name, "SHARED.ZIP");
}

TEST(CatalogNewEntries, SinceADateAndTheNewFilesOfEveryBoard) {
    TempDir dir;
    auto catalog = OpenIn(dir);
    const auto w1 = WriteAndLoad(dir, "w1", "FILES.TXT", Board1(kWeek1Entries));
    const auto w2 = WriteAndLoad(dir, "w2", "FILES.TXT", Board1(kWeek2Entries));
    std::vector<Entry> week3 = kWeek2Entries;
    week3.push_back({"WEEK3.ZIP", "9", "01-18-27"});
    const auto w3 = WriteAndLoad(dir, "w3", "FILES.TXT", Board1(week3));
    const auto other1 = WriteAndLoad(dir, "o1", "OTHER.TXT", cattest::ListText("1:1/1", {kWeek1Entries[0]}));
    const auto other2 = WriteAndLoad(dir, "o2", "OTHER.TXT", cattest::ListText("1:1/1", kWeek1Entries));
    ASSERT_TRUE(catalog->Record(w1.list, kWeek1));
    ASSERT_TRUE(catalog->Record(other1.list, kWeek1));
    ASSERT_TRUE(catalog->Record(w2.list, kWeek2));
    ASSERT_TRUE(catalog->Record(other2.list, kWeek2));

    // Week 3 not recorded yet: since week 2 takes week 2's new files and
    // week 3's own; since week 3 only week 3's.
    EXPECT_EQ(NamesAt(w3, catalog->Compare(w3.list, kWeek2, kWeek3)->lines),
              (std::vector<std::string>{"BINKD10.ZIP", "FDNODE2.ZIP", "GOLDED.ZIP", "NEWTOOL.ZIP",
                                        "ZZTOP.ZIP", "WEEK3.ZIP"}));
    EXPECT_EQ(NamesAt(w3, catalog->Compare(w3.list, kWeek3, kWeek3)->lines),
              std::vector<std::string>{"WEEK3.ZIP"});
    EXPECT_TRUE(catalog->Compare(w3.list, kWeek3 + 86400, kWeek3)->lines.empty());
    // The first version's entries are never new, whatever the date.
    EXPECT_TRUE(catalog->Compare(w1.list, 0)->lines.empty());
    ASSERT_TRUE(catalog->Record(w3.list, kWeek3));

    auto names = [](const std::vector<TNewFile>& files) {
        std::vector<std::string> out;
        for (const TNewFile& f : files) out.push_back(f.board + " " + f.name);
        return out;
    };
    // Default: what each board's latest list brought.
    auto latest = catalog->NewFiles();
    ASSERT_TRUE(latest);
    EXPECT_EQ(names(*latest),
              (std::vector<std::string>{"1:1/1 BINKD10.ZIP", "1:1/1 FDNODE.ZIP", "1:1/1 GOLDED.ZIP",
                                        "1:1/1 OLDONE.ZIP", "1:1/1 README.TXT", "2:5020/52 WEEK3.ZIP"}));
    ASSERT_FALSE(latest->empty());
    EXPECT_EQ(latest->back().path, w3.list.path);
    EXPECT_EQ(latest->back().line, w3.list.entries.back().line);
    EXPECT_EQ(latest->back().seen, kWeek3);
    // Since week 2, still in the latest list (FDNODE.ZIP of board 1 went).
    auto since = catalog->NewFiles(kWeek2);
    ASSERT_TRUE(since);
    EXPECT_EQ(since->size(), 5u + 5u + 1u);
}

// A real list as published, and the next week's made from it by the edits
// a board makes: a real list's columns and dates must come through whole.
TEST(CatalogNewEntries, ARealListAndItsNextWeek) {
    NIVRA_SKIP_WITHOUT_SHARED();
    const std::string real = test::SharedCorpusDir() + "/real/datastorm-bbsfiles.txt";
    std::ifstream in(real, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string week1 = text.str();
    ASSERT_FALSE(week1.empty());
    TempDir dir;
    auto catalog = OpenIn(dir);
    const auto w1 = WriteAndLoad(dir, "w1", "BBSFILES.TXT", week1);
    ASSERT_GT(w1.list.entries.size(), 100u);
    for (const TCatalogEntry& e : w1.list.entries) {
        ASSERT_FALSE(e.name.empty()) << e.line;
        ASSERT_EQ(e.name.find(' '), std::string::npos) << e.name;
    }
    ASSERT_TRUE(catalog->Record(w1.list, kWeek1));
    // Resize one entry, rename another, add one after the first entry.
    std::string week2 = week1;
    const TCatalogEntry& a = w1.list.entries[3];
    const TCatalogEntry& b = w1.list.entries[10];
    const std::string lineA = std::string(w1.store->LineText(a.line));
    const std::string lineB = std::string(w1.store->LineText(b.line));
    std::string resized = lineA;
    const std::size_t digit = resized.find_first_of("0123456789", a.name.size());
    ASSERT_NE(digit, std::string::npos);
    resized[digit] = resized[digit] == '9' ? '8' : static_cast<char>(resized[digit] + 1);
    std::string renamed = lineB;
    renamed[0] = renamed[0] == 'Z' ? 'Y' : 'Z';
    week2.replace(week2.find(lineB), lineB.size(), renamed);
    week2.replace(week2.find(lineA), lineA.size(),
                  resized + "\n" + "NEWFILE.ZIP" + lineA.substr(a.name.size()));
    const auto w2 = WriteAndLoad(dir, "w2", "BBSFILES.TXT", week2);
    EXPECT_EQ(NamesAt(w2, catalog->Compare(w2.list)->lines),
              (std::vector<std::string>{a.name, "NEWFILE.ZIP", renamed.substr(0, b.name.size())}));
}

}  // namespace
}  // namespace nivra
