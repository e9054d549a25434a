// Searching many lists at once against the single-list search of each,
// cancelling half-way, and directories full of things that are no lists.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/AreaTemplate.h"
#include "filelist/CodePageGuess.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"
#include "filelist/SearchAll.h"
#include "filelist/StoreSearch.h"
#include "platform/CodePage866.h"
#include "platform/CodePages.h"
#include "platform/Profile.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using storetest::ScratchDir;
using storetest::WriteBytes;

using HitKey = std::tuple<std::string, int32_t, int>;  // path, line, column

// What the viewer's search stops at, walking one list forward.
std::vector<HitKey> SingleListHits(const std::string& path, const std::string& text, int where,
                                   uint32_t options) {
    std::vector<HitKey> hits;
    TListStore store;
    if (!store.Init(path, options)) return hits;
    // In the list's page, guessed as the viewer guesses it.
    const TSearchPattern pattern = PatternForList(text, false, GuessCodePage(store.Bytes()));
    const TListStoreSource source(store);
    for (int32_t start = 0;;) {
        const TSearchHit hit = FindFrom(pattern, where, source, start, true, -1);
        if (!hit.Found()) break;
        hits.emplace_back(path, hit.line, hit.column);
        start = hit.line + 1;
    }
    return hits;
}

std::vector<TSearchAllList> Items(const std::vector<std::string>& paths, uint32_t options = 0) {
    std::vector<TSearchAllList> items;
    for (const std::string& p : paths) items.push_back(TSearchAllList{p, options, ParserSwitches{}, {}});
    return items;
}

std::vector<HitKey> RunHits(TSearchAllRun& run) {
    run.Wait();
    std::vector<HitKey> hits;
    for (const TSearchAllHit& h : run.TakeHits())
        hits.emplace_back(run.Lists()[static_cast<std::size_t>(h.list)].path, h.line, h.column);
    std::sort(hits.begin(), hits.end());
    return hits;
}

// A list of `entries` file entries, every `every`-th naming NODELIST.
std::string MakeList(int entries, int every, const std::string& area = "Utilities") {
    std::string s = "Files of the test board\r\n\r\nArea: " + area + "\r\n";
    for (int i = 0; i < entries; ++i) {
        const bool hit = every > 0 && i % every == 0;
        s += (hit ? "NODELIST." : "FILE") + std::to_string(i) + ".ZIP  12345 01-02-95 " +
             (hit ? "The weekly nodelist" : "Something else entirely") + "\r\n";
    }
    return s;
}

TEST(SearchAllTest, HitsOfManyListsAreTheSingleListSearchOfEach) {
    ScratchDir dir;
    std::vector<std::string> paths;
    // Each list also names the text in a description alone, so that every
    // part of the line searched has hits of its own, corpus or not.
    for (int i = 0; i < 6; ++i) {
        paths.push_back(dir.File("board" + std::to_string(i) + ".lst"));
        WriteBytes(paths.back(),
                   MakeList(500 + 300 * i, i + 2) + "NLUPD.ZIP  2048 01-02-95 Updates the nodelist\r\n");
    }
    paths.push_back(dir.File("nohits.lst"));
    WriteBytes(paths.back(), MakeList(100, 0));
    // The real boards' lists, where the shared corpus is there.
    if (const std::string corpus = test::SharedCorpusDir(); !corpus.empty()) {
        for (const std::string& p : CollectLists(corpus + "/real", "*.txt", false).paths) paths.push_back(p);
    }
    for (const int where : {3, 1, 2}) {  // both, names, descriptions
        SCOPED_TRACE(where);
        std::vector<HitKey> expected;
        for (const std::string& p : paths) {
            const std::vector<HitKey> one = SingleListHits(p, "nodelist", where, 0);
            expected.insert(expected.end(), one.begin(), one.end());
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_FALSE(expected.empty());
        TSearchAllRun run(Items(paths), nullptr, "nodelist", false, where, 3);
        EXPECT_EQ(RunHits(run), expected);
        const TSearchAllCounts counts = run.Counts();
        EXPECT_EQ(counts.done, static_cast<int>(paths.size()));
        EXPECT_EQ(counts.failed, 0);
        EXPECT_EQ(counts.skipped, 0);
        EXPECT_EQ(counts.hits, static_cast<long>(expected.size()));
    }
}

TEST(SearchAllTest, HitsCarryAreaAndBoard) {
    ScratchDir dir;
    const std::string path = dir.File("one.lst");
    WriteBytes(path, MakeList(10, 5));
    std::vector<TSearchAllList> items = Items({path});
    items[0].to = FtnAddress{2, 5020, 1, 0};
    TSearchAllRun run(items, nullptr, "NODELIST.", true, TSearchRec::kNames, 1);
    run.Wait();
    std::vector<TSearchAllHit> hits = run.TakeHits();
    ASSERT_EQ(hits.size(), 2u);
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    EXPECT_EQ(hits[0].line, 3);
    EXPECT_EQ(hits[0].column, 1);
    EXPECT_EQ(hits[0].text.substr(0, 10), "NODELIST.0");
    EXPECT_EQ(hits[1].line, 8);
    EXPECT_EQ(BoardLabel(path, hits[0].board), "one.lst 2:5020/1");
}

// A run reads its lists with the table and settings it is given, whatever
// the process has installed: the skimmed and the loaded path alike, and a
// run given no table finds no areas.
TEST(SearchAllTest, ListsAreReadWithTheTemplatesAndSettingsGiven) {
    ScratchDir dir;
    const std::string path = dir.File("one.lst");
    WriteBytes(path,
               "==========\n Area: Nodelists\n Node: 2:5020/7\n==========\n"
               "NODELIST.123 1234 01-02-95 the weekly nodelist\n");
    const TAreaTemplates given =
        ParseTemplates("[TEMPLATE Frame]\n=====~i\n Area: ~A\n Node: ~Q\n~i\n[END]\n");
    // An installed table that recognises nothing in the list.
    SetAreaTemplates(
        std::make_unique<TAreaTemplates>(ParseTemplates("[TEMPLATE Other]\nFiles in ~A\n[END]\n")));
    const struct {
        const TAreaTemplates* table;
        bool load;
        const char* area;
        const char* board;
    } cases[] = {
        {&given, false, "Nodelists", "2:5020/7"},
        {&given, true, "Nodelists", "2:5020/7"},
        {nullptr, false, "", "2:5020/1"},
        {nullptr, true, "", "2:5020/1"},
    };
    TViewerGlobals globals;
    globals.Defaults.To = FtnAddress{2, 5020, 1, 0};
    globals.StoreOptions = stoEraseList;  // a searched list is never erased
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table ? "table" : "no table") + (c.load ? ", loaded" : ", skimmed"));
        TSearchAllList item = ListForSearch(path, globals);
        EXPECT_EQ(item.options, 0u);
        TLoadedList handOn;
        if (c.load) handOn = [](int, const TListStore&) {};
        TSearchAllRun run({item}, c.table, "weekly", false, 3, 1, handOn);
        run.Wait();
        const std::vector<TSearchAllHit> hits = run.TakeHits();
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].area, c.area);
        EXPECT_EQ(FormatAddress(hits[0].board), c.board);
    }
    EXPECT_TRUE(storetest::Exists(path));
    SetAreaTemplates(nullptr);
}

TEST(SearchAllTest, DifferentParserSwitchesAreSearchedUnderTheirOwn) {
    ScratchDir dir;
    const std::string a = dir.File("a.lst"), b = dir.File("b.lst");
    WriteBytes(a, MakeList(50, 3));
    WriteBytes(b, MakeList(50, 4));
    const bool before = ShortAddressMode();
    std::vector<TSearchAllList> items = Items({a, b});
    items[1].switches.shortAddress = !items[0].switches.shortAddress;
    TSearchAllRun run(items, nullptr, "nodelist", false, TSearchRec::kNames | TSearchRec::kComments, 2);
    run.Wait();
    EXPECT_EQ(run.Counts().hits, 17 + 13);
    EXPECT_EQ(ShortAddressMode(), before);
}

// The text comes in code page 866; each list is searched in its own page.
TEST(SearchAllTest, EachListIsSearchedInItsOwnCodePage) {
    ScratchDir dir;
    const std::string utf8 = dir.File("utf8.lst"), cp866 = dir.File("cp866.lst");
    WriteBytes(utf8, "Files\nGAME.ZIP 100 01-01-98 \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 one\n");  // "Игра"
    WriteBytes(cp866, "Files\nGAME.ZIP 100 01-01-98 \x88\xA3\xE0\xA0 two\n");
    std::vector<TSearchAllList> items = Items({utf8, cp866});
    items[0].codePage = TCodePage::Utf8;
    items[1].codePage = TCodePage::Cp866;
    TSearchAllRun run(items, nullptr, "\xA8\xA3\xE0\xA0", false, 3, 2);  // "игра", any case
    run.Wait();
    std::vector<TSearchAllHit> hits = run.TakeHits();
    ASSERT_EQ(hits.size(), 2u);
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.list < b.list; });
    EXPECT_EQ(hits[0].page, TCodePage::Utf8);
    EXPECT_EQ(hits[0].column, 23);
    EXPECT_EQ(hits[1].page, TCodePage::Cp866);
    EXPECT_EQ(hits[1].column, 23);
}

// Every index file left behind is one a later open takes over whole, and
// no temporary file of the replacing write is left.
void ExpectOnlyWholeIndexes(const std::string& dirPath, uint32_t options) {
    int indexes = 0;
    for (const auto& e : std::filesystem::directory_iterator(dirPath)) {
        const std::string name = e.path().filename().string();
        EXPECT_NE(name.rfind(".nivra-", 0), 0u) << name;
        if (!IsIndexFileName(name)) continue;
        ++indexes;
        const std::string list = e.path().string().substr(0, e.path().string().size() - 4) + ".lst";
        TListStore store;
        ASSERT_TRUE(store.Init(list, options)) << list;
        EXPECT_TRUE(store.IndexReused()) << name;
    }
    ::testing::Test::RecordProperty("indexes", indexes);
}

TEST(SearchAllTest, CancelledSearchStopsEarlyAndLeavesOnlyWholeIndexes) {
    ScratchDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 48; ++i) {
        paths.push_back(dir.File("l" + std::to_string(i) + ".lst"));
        WriteBytes(paths.back(), MakeList(20000, 997));
    }
    {
        TSearchAllRun run(Items(paths, stoCreateIndex), nullptr, "nodelist", false, TSearchRec::kNames, 2);
        while (run.Counts().hits == 0 && !run.Poll(5)) {
        }
        run.Cancel();
        run.Wait();
        EXPECT_TRUE(run.Cancelled());
        EXPECT_EQ(run.Counts().done, static_cast<int>(paths.size()));
        EXPECT_GT(run.Counts().skipped, 0);
        EXPECT_LT(run.Counts().hits, 48L * 21);
    }
    ExpectOnlyWholeIndexes(dir.Path(), stoCreateIndex);
    // A run destroyed while its workers are busy stops them itself.
    { TSearchAllRun run(Items(paths), nullptr, "nodelist", false, TSearchRec::kNames, 2); }
}

TEST(SearchAllTest, IndexIsWrittenOnlyWhereTheOptionsAskAndReusedNextTime) {
    ScratchDir dir;
    const std::string a = dir.File("a.lst"), b = dir.File("b.lst");
    WriteBytes(a, MakeList(300, 7));
    WriteBytes(b, MakeList(300, 7));
    std::vector<TSearchAllList> items = Items({a, b});
    items[0].options = stoCreateIndex;
    TSearchAllRun(items, nullptr, "nodelist", false, 3, 2).Wait();
    EXPECT_TRUE(storetest::Exists(dir.File("a.VDX")));
    EXPECT_FALSE(storetest::Exists(dir.File("b.VDX")));
    ExpectOnlyWholeIndexes(dir.Path(), stoCreateIndex);
    TSearchAllRun again(items, nullptr, "nodelist", false, 3, 2);
    EXPECT_EQ(RunHits(again).size(), 2u * 43);
}

// A list whose bytes hold the text nowhere is read but never loaded: it
// gets no index and counts as searched, not failed; one holding the text
// is loaded and searched as before.
TEST(SearchAllTest, ListsWithoutTheTextAreNotLoaded) {
    ScratchDir dir;
    const std::string a = dir.File("a.lst"), b = dir.File("b.lst"), c = dir.File("c.lst");
    WriteBytes(a, MakeList(300, 7));
    WriteBytes(b, MakeList(300, 0));
    WriteBytes(c, MakeList(300, 0) + "THE WEEKLY NODE\r\nLIST\r\n");  // broken by the line end
    TSearchAllRun run(Items({a, b, c}, stoCreateIndex), nullptr, "nodelist", false, 3, 2);
    EXPECT_EQ(RunHits(run).size(), 43u);
    EXPECT_TRUE(storetest::Exists(dir.File("a.VDX")));
    EXPECT_FALSE(storetest::Exists(dir.File("b.VDX")));
    EXPECT_FALSE(storetest::Exists(dir.File("c.VDX")));
    const TSearchAllCounts counts = run.Counts();
    EXPECT_EQ(counts.done, 3);
    EXPECT_EQ(counts.failed, 0);
}

// What the catalog records of a search: each list the run loaded, once,
// with its store; not those ruled out by their bytes, nor those that fail.
TEST(SearchAllTest, EachLoadedListIsHandedOverOnce) {
    ScratchDir dir;
    const std::string a = dir.File("a.lst"), b = dir.File("b.lst"), c = dir.File("c.lst"),
                      e = dir.File("e.lst");
    WriteBytes(a, MakeList(300, 7));
    WriteBytes(b, MakeList(300, 0));
    WriteBytes(c, MakeList(50, 5));
    WriteBytes(e, "");
    std::mutex mutex;
    std::map<int, int32_t> seen;  // index -> lines
    int calls = 0;
    TSearchAllRun run(Items({a, b, c, e}), nullptr, "nodelist", false, 3, 2,
                      [&](int index, const TListStore& store) {
                          std::lock_guard<std::mutex> lock(mutex);
                          ++calls;
                          seen[index] = store.LineCount();
                      });
    RunHits(run);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, (std::map<int, int32_t>{{0, 304}, {2, 54}}));
    EXPECT_EQ(run.Counts().failed, 1);
}

// A list is read in pieces of a megabyte before it is loaded: a text that
// straddles two pieces is still found, wherever it stands.
TEST(SearchAllTest, TextAcrossTheReadPiecesIsFound) {
    ScratchDir dir;
    std::vector<std::string> paths;
    for (const std::size_t before : {std::size_t{1}, std::size_t{4}, std::size_t{7}}) {
        std::string list = MakeList(100, 0);
        const std::string filler = "FILLER.ZIP  12345 01-02-95 Something else entirely\r\n";
        // The entry's name begins `before` bytes short of the first megabyte.
        const std::size_t at = (std::size_t{1} << 20) - before;
        while (list.size() + filler.size() + 2 < at) list += filler;
        list += std::string(at - list.size() - 2, ' ') + "\r\n";
        list += "NODELIST.ZIP  12345 01-02-95 The weekly one\r\n" + filler;
        paths.push_back(dir.File("split" + std::to_string(before) + ".lst"));
        WriteBytes(paths.back(), list);
    }
    TSearchAllRun run(Items(paths), nullptr, "nodelist", false, TSearchRec::kNames, 2);
    EXPECT_EQ(RunHits(run).size(), 3u);
}

TEST(SearchAllTest, BadFilesAreSkippedAndCounted) {
    ScratchDir dir;
    WriteBytes(dir.File("good.lst"), MakeList(30, 10));
    WriteBytes(dir.File("empty.lst"), "");
    WriteBytes(dir.File("binary.lst"), std::string("MZ\x90\0\x03\0\0\0NODELIST", 16));
    ASSERT_EQ(::mkfifo(dir.File("fifo.lst").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("loop2.lst", dir.File("loop1.lst").c_str()), 0);
    ASSERT_EQ(::symlink("loop1.lst", dir.File("loop2.lst").c_str()), 0);
    int bad = 5;  // empty, binary, FIFO, two links in a loop
    if (::geteuid() != 0) {
        WriteBytes(dir.File("secret.lst"), MakeList(30, 10));
        ::chmod(dir.File("secret.lst").c_str(), 0);
        ++bad;
    }
    // Subdirectories: one linking back up, and one of 10,000 entries.
    std::filesystem::create_directories(dir.File("sub/many"));
    ASSERT_EQ(::symlink("..", dir.File("sub/up").c_str()), 0);
    for (int i = 0; i < 10000; ++i) WriteBytes(dir.File("sub/many/f" + std::to_string(i) + ".lst"), "X\n");
    WriteBytes(dir.File("sub/many/hit.lst"), MakeList(5, 1));

    const TListScan flat = CollectLists(dir.Path(), "*.lst", false);
    EXPECT_EQ(flat.unreadable, 2);  // the looping links
    TSearchAllRun run(Items(flat.paths), nullptr, "nodelist", false, 3, 4);
    run.Wait();
    EXPECT_EQ(run.Counts().failed + flat.unreadable, bad);
    EXPECT_EQ(run.Counts().hits, 3);

    const TListScan deep = CollectLists(dir.Path(), "*.LST", true);
    EXPECT_EQ(deep.paths.size(), flat.paths.size() + 10001);
    TSearchAllRun all(Items(deep.paths), nullptr, "nodelist", false, 3, 4);
    all.Wait();
    EXPECT_EQ(all.Counts().failed + deep.unreadable, bad);
    EXPECT_EQ(all.Counts().hits, 3 + 5);
}

// A list with hits is loaded whole only where the load has more to do (an
// index, a list handed on); otherwise it is skimmed. Both must give the
// same hits, with the same text, area, board and page: here a run that
// hands every list on (so loads it) against one that skims.
TEST(SearchAllTest, SkimmedListsGiveWhatLoadedListsGive) {
    ScratchDir dir;
    // Area headers: a frame with the area's name and its board's address,
    // closed by any line (a file entry there is part of the header).
    const TAreaTemplates templates =
        ParseTemplates("[TEMPLATE Frame]\n=====~i\n Area: ~A\n Node: ~Q\n~i\n[END]\n");
    const auto frame = [](const std::string& name, const std::string& node, const char* eol,
                          const std::string& last = "==========") {
        return std::string("==========") + eol + " Area: " + name + eol + " Node: " + node + eol + last + eol;
    };
    auto board = [&](const char* eol, const std::string& cyrillic) {
        std::string s = std::string("Station BBS  *  2:5020/1234  *  also 5020/1236") + eol + eol;
        s += frame("Nodelist and friends", "2:5020/1001", eol);
        s += std::string("NODELIST.123  12345 01-02-95 The weekly nodelist") + eol;
        s += std::string("NLUPD.ZIP     1234 01-02-95 Updates the") + eol;
        s += std::string("                               | nodelist, weekly ") + cyrillic + eol;
        s += std::string("GAME.ZIP      1234 01-02-95 ") + cyrillic + " area" + eol;
        s += frame("Games", "none", eol, "NODELIST.HDR  1234 01-02-95 closes the header");
        s += std::string("NODE.ARJ       1234 01-02-95 node area, not nodelist") + eol;
        s += std::string(260, 'x') + "nodelist" + eol;  // beyond the longest line the store keeps
        s += std::string("x nodelist") + eol + eol;
        return s;
    };
    std::string cp1251, koi8, utf8;
    ASSERT_TRUE(Cp866ToPage(TCodePage::Cp1251, "\x88\xA3\xE0\xA0", cp1251));  // "Игра"
    ASSERT_TRUE(Cp866ToPage(TCodePage::Koi8r, "\x88\xA3\xE0\xA0", koi8));
    ASSERT_TRUE(Cp866ToPage(TCodePage::Utf8, "\x88\xA3\xE0\xA0", utf8));
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"crlf.lst", board("\r\n", "\x88\xA3\xE0\xA0 \x88\xA3\xE0\xA0 \xA8\xA3\xE0\xAB")},
        {"lf.lst", board("\n", cp1251 + " " + cp1251 + " " + cp1251)},
        {"koi8.lst", board("\n", koi8 + " " + koi8 + " " + koi8)},
        {"utf8.lst", board("\n", utf8 + " " + utf8)},
        {"nofinal.lst", board("\r\n", "x") + "LAST.ZIP 1 01-02-95 nodelist, no line end"},
        {"cr.lst", board("\r", "x")},  // CR alone ends no line: one long line
        // A CR inside a line ends its text.
        {"midcr.lst", board("\r\n", "x") + "MID.ZIP 1 01-02-95 nodelist\rafter a CR, nodelist\r\n"},
        {"noarea.lst", "NODELIST.ZIP 99 01-01-99 nodelist\n"},
    };
    std::vector<std::string> paths;
    for (const auto& [name, text] : lists) {
        paths.push_back(dir.File(name));
        WriteBytes(paths.back(), text);
    }
    if (const std::string corpus = test::SharedCorpusDir(); !corpus.empty()) {
        for (const std::string& p : CollectLists(corpus + "/real", "*.txt", false).paths) paths.push_back(p);
    }
    using Key = std::tuple<int, int32_t, int, std::string, std::string, std::string, TCodePage>;
    auto hitsOf = [&](const TPatternFor& patternFor, int where, bool load) {
        std::vector<TSearchAllList> items = Items(paths);
        for (TSearchAllList& item : items) item.switches.guessPage = true;  // CODEPAGE AUTO
        items[1].codePage = TCodePage::Cp1251;
        items[1].switches.guessPage = false;
        items[1].switches.page = TCodePage::Cp1251;
        TLoadedList handOn;
        if (load) handOn = [](int, const TListStore&) {};
        TSearchAllRun run(items, &templates, patternFor, where, 3, handOn);
        run.Wait();
        std::vector<Key> keys;
        for (const TSearchAllHit& h : run.TakeHits())
            keys.emplace_back(h.list, h.line, h.column, h.text, h.area, FormatAddress(h.board), h.page);
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    auto text = [](std::string t) {
        return TPatternFor([t](TCodePage page) { return PatternForList(t, false, page); });
    };
    auto regex = [](std::string e) {
        return TPatternFor([e](TCodePage page) {
            std::string error;
            return TSearchPattern::Regex(e, false, page, error);
        });
    };
    const struct {
        const char* what;
        TPatternFor pattern;
    } patterns[] = {
        {"nodelist", text("nodelist")},
        {"a blank before the size", text(" 1234")},
        {"an area's name", text("friends")},
        {"a board's address", text("2:5020/100")},
        {"Cyrillic, any case", text("\xA8\xA3\xE0\xA0")},
        {"expression", regex("node\\w+")},
        {"expression matching empty lines", regex("^$")},
    };
    for (const auto& p : patterns) {
        std::size_t found = 0;
        for (const BuildKind kind : {BuildKind::Os2, BuildKind::Dos}) {
            SetBuildProfile(kind);
            for (const int where : {3, 1, 2}) {
                SCOPED_TRACE(std::string(p.what) + ", where " + std::to_string(where) +
                             (kind == BuildKind::Dos ? ", DOS rules" : ""));
                const std::vector<Key> loaded = hitsOf(p.pattern, where, true);
                EXPECT_EQ(hitsOf(p.pattern, where, false), loaded);
                found += loaded.size();
            }
        }
        EXPECT_GT(found, 0u) << p.what;
    }
    SetBuildProfile(BuildKind::Os2);
}

TEST(SearchAllTest, MaskAndIndexFiles) {
    ScratchDir dir;
    for (const char* name : {"a.lst", "b.txt", "NODOT", "a.VDX", "c.vdx"}) WriteBytes(dir.File(name), "x\n");
    const struct {
        const char* mask;
        std::vector<std::string> names;
    } cases[] = {
        {"*.*", {"NODOT", "a.lst", "b.txt"}},
        {"*.LST", {"a.lst"}},
        {"*", {"NODOT", "a.lst", "b.txt"}},
        {"?.txt", {"b.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        std::vector<std::string> got;
        for (const std::string& p : CollectLists(dir.Path(), c.mask, false).paths)
            got.push_back(std::filesystem::path(p).filename().string());
        EXPECT_EQ(got, c.names);
    }
}

// The mask as the dialog's line gives it (cp866) over names as the disk
// has them (UTF-8, one of them decomposed).
TEST(SearchAllTest, MaskTypedInCyrillicFindsListsNamedSo) {
    ScratchDir dir;
    for (const char* name : {"\u0421\u043f\u0438\u0441\u043a\u0438.lst" /* Списки */,
                             "\u0421\u041f\u0418\u0421\u041e\u041a.TXT" /* СПИСОК */,
                             "\u0438\u0306\u0433\u0440\u044b.lst" /* йгры, decomposed */, "a.lst",
                             "\u0441\u043f\u0438\u0441\u043e\u043a.lst" /* список */})
        WriteBytes(dir.File(name), "x\n");
    const struct {
        const char* mask;  // UTF-8 here, cp866 to the scan
        std::vector<std::string> names;
    } cases[] = {
        {"\u0441\u043f\u0438\u0441*" /* спис */,
         {"\u0421\u041f\u0418\u0421\u041e\u041a.TXT", "\u0421\u043f\u0438\u0441\u043a\u0438.lst",
          "\u0441\u043f\u0438\u0441\u043e\u043a.lst"}},
        {"\u0419*.LST" /* Й */, {"\u0438\u0306\u0433\u0440\u044b.lst"}},
        {"*.lst",
         {"a.lst", "\u0421\u043f\u0438\u0441\u043a\u0438.lst", "\u0438\u0306\u0433\u0440\u044b.lst",
          "\u0441\u043f\u0438\u0441\u043e\u043a.lst"}},
        // Its cp866 bytes are well-formed UTF-8 as well; a mask cut from it is not.
        {"\u0441\u043f*.lst" /* сп */,
         {"\u0421\u043f\u0438\u0441\u043a\u0438.lst", "\u0441\u043f\u0438\u0441\u043e\u043a.lst"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        std::vector<std::string> got;
        for (const std::string& p : CollectLists(dir.Path(), Utf8ToCp866(c.mask), false).paths)
            got.push_back(std::filesystem::path(p).filename().string());
        std::vector<std::string> want = c.names;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

}  // namespace
}  // namespace nivra
