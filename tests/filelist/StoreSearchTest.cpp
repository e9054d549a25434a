// The whole-store search against the line-by-line walk it stands in for:
// same lines, same columns, in order, whatever the number of threads.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"

namespace nivra {
namespace {

using storetest::ScratchDir;
using storetest::WriteBytes;

std::vector<std::pair<int32_t, int>> Walk(const TSearchPattern& pattern, int where, const TListStore& store) {
    std::vector<std::pair<int32_t, int>> hits;
    const TListStoreSource source(store);
    for (int32_t start = 0;;) {
        const TSearchHit hit = FindFrom(pattern, where, source, start, true, -1);
        if (!hit.Found()) break;
        hits.emplace_back(hit.line, hit.column);
        start = hit.line + 1;
    }
    return hits;
}

// Entries with the text in the name, in the description, in both, split
// over a CR LF, past the 251 bytes a line keeps, in continuation lines and
// in empty-ish lines; enough of them that the search is shared out.
std::string MakeList(std::mt19937& rng) {
    const char* const pieces[] = {"nodelist", "NODELIST", "NodeList", "node", "list", "n0delist",
                                  "\xF0\xEB", "\xF1\xAB", " ",        "  ",   "\t",   "x"};
    std::string list;
    for (int n = 0; n < 200000; ++n) {
        auto word = [&] { return std::string(pieces[rng() % std::size(pieces)]); };
        switch (rng() % 8) {
            case 0:
                list += "      " + word() + word() + " more\r\n";
                break;
            case 1:
                list += std::string(250 + rng() % 4, 'y') + word() + word() + "\n";
                break;
            case 2:
                list += word() + "\r" + word() + "\n";
                break;
            case 3:
                list += "\n";
                break;
            default:
                list += word() + word() + ".ZIP  " + std::to_string(1 + rng() % 900) + "K 01-01-98 " +
                        word() + " " + word() + word() + "\r\n";
        }
    }
    return list;
}

TEST(StoreSearchTest, WholeStoreSearchFindsWhatTheWalkFinds) {
    ScratchDir dir;
    std::mt19937 rng(1998);
    const std::string path = dir.File("NODES.LST");
    WriteBytes(path, MakeList(rng) + "last nodelist");  // no line feed at the end
    TListStore store;
    ASSERT_TRUE(store.Init(path, 0));
    const struct {
        const char* text;
        bool caseSensitive;
        int where;
    } cases[] = {
        {"nodelist", false, TSearchRec::kNames | TSearchRec::kComments},
        {"nodelist", false, TSearchRec::kComments},
        {"NODELIST", true, TSearchRec::kNames},
        {"e", false, TSearchRec::kNames | TSearchRec::kComments},
        {"\xF1\xAB", false, TSearchRec::kComments},  // yo, either case
        {" ", false, TSearchRec::kNames | TSearchRec::kComments},
        {"absent text", false, TSearchRec::kNames | TSearchRec::kComments},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " where " + std::to_string(c.where));
        const TSearchPattern pattern(c.text, c.caseSensitive);
        const auto walk = Walk(pattern, c.where, store);
        EXPECT_EQ(walk.empty(), std::string(c.text) == "absent text");
        for (const int threads : {1, 3}) {
            std::vector<std::pair<int32_t, int>> got;
            for (const TSearchHit& h : FindAllInStore(pattern, c.where, store, threads))
                got.emplace_back(h.line, h.column);
            EXPECT_EQ(got, walk) << threads << " threads";
        }
    }
}

// The viewer's search over a store, from random places in both scopes and
// directions: what the line-by-line FindLine gives, the focused line's own
// hit passed over.
TEST(StoreSearchTest, ViewerSearchOverAStoreIsTheLineWalks) {
    ScratchDir dir;
    std::mt19937 rng(2027);
    const std::string path = dir.File("VIEW.LST");
    WriteBytes(path, MakeList(rng));
    TListStore store;
    ASSERT_TRUE(store.Init(path, 0));
    const TListStoreSource source(store);
    for (int round = 0; round < 60; ++round) {
        TSearchRec rec;
        rec.text = round % 3 == 0 ? "NODELIST" : round % 3 == 1 ? "\xF0\xAB" : "n0delist more";
        rec.direction = round % 2 == 0 ? TSearchRec::kForward : TSearchRec::kBackward;
        rec.scope = round % 4 < 2 ? TSearchRec::kFromCursor : TSearchRec::kEntireScope;
        rec.where = 1 + static_cast<int>(rng() % 3);
        rec.options = round % 5 == 0 ? TSearchRec::kCaseSensitive : 0;
        const auto focused = static_cast<int32_t>(rng() % static_cast<uint32_t>(store.LineCount()));
        const TSearchHit want = FindLine(rec, source, focused);
        const TSearchHit got = FindLineInStore(rec, store, focused);
        EXPECT_EQ(got.line, want.line) << round;
        EXPECT_EQ(got.column, want.column) << round;
    }
}

}  // namespace
}  // namespace nivra
