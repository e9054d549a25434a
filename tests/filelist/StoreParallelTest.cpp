// A list large enough to be loaded on several threads gives exactly what
// loading it on one thread gives: records, areas, addresses, the longest
// line, progress, the index file, and the same again when that index is
// read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/AreaTemplate.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "platform/Profile.h"

namespace nivra {
namespace {

using namespace storetest;

// Deterministic mix of what splits, parses and detects differently: header
// addresses, framed areas (some without files), a frame's first line alone,
// entries, continuation lines, lines cut at the length limit, CR LF, CR
// alone and bare line feeds, empty lines.
std::string MixedList(std::size_t bytes, bool finalLf) {
    std::string s = "Files of Station BBS 2:5020/100\r\nAlso on 2:5020/101.1\r\n\r\n";
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 0; s.size() < bytes; ++i) {
        const std::string num = std::to_string(i);
        const uint32_t pick = next(400);
        if (pick == 0) {
            s += FrameHeader("Area " + num, next(2) ? "2:5020/" + num : "none");
        } else if (pick == 1) {
            s += FrameHeader("Empty " + num, "none") + FrameHeader("Next " + num, "none");
        } else if (pick < 40) {
            s += "  continuation of the description\r\n";
        } else if (pick < 60) {
            s += std::string(240 + next(40), 'L') + "\n";
        } else if (pick < 80) {
            s += "\r\n\n";
        } else if (pick < 100) {
            s += "FILE" + num + ".ZIP 1234 01-01-98 ends in CR alone\r";
        } else if (pick < 104) {
            s += "==========\n";  // the frame's first line, nothing after it
        } else {
            s += "FILE" + num + ".ZIP " + std::to_string(next(99999) + 1) + " 01-01-98 text\r\n";
        }
    }
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (finalLf) s += "\n";
    return s;
}

struct Loaded {
    std::vector<TLineRec> records;
    std::vector<std::string> areasAndAddresses;
    std::vector<std::pair<int, int32_t>> progress;
    int maxLineLen = 0;
    bool reused = false;
    std::string index;  // the index file as written at close
};

Loaded Load(const std::string& list, const TAreaTemplates& templates, int threads, std::size_t piece) {
    Loaded out;
    RecordingStore s;
    s.SetTemplates(&templates);
    s.SetThreads(threads, piece);
    EXPECT_TRUE(s.Init(list, stoCreateIndex));
    for (int32_t n = 0; n < s.LineCount(); ++n) out.records.push_back(s.GetLineRec(n));
    for (const TAreaRec& a : s.Areas)
        out.areasAndAddresses.push_back(std::to_string(a.FirstLine) + " " + a.Name + " " +
                                        FormatAddress(a.Address));
    for (const FtnAddress& a : s.Addresses.Items()) out.areasAndAddresses.push_back(FormatAddress(a));
    out.progress = s.calls;
    out.maxLineLen = s.MaxLineLen();
    out.reused = s.IndexReused();
    s.Done();
    std::ifstream in(IndexNameFor(list), std::ios::binary | std::ios::ate);
    out.index.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(out.index.data(), static_cast<std::streamsize>(out.index.size()));
    return out;
}

void ExpectSame(const Loaded& one, const Loaded& many) {
    ASSERT_EQ(one.records.size(), many.records.size());
    for (std::size_t n = 0; n < one.records.size(); ++n)
        ASSERT_EQ(one.records[n], many.records[n]) << "line " << n;
    EXPECT_EQ(one.areasAndAddresses, many.areasAndAddresses);
    EXPECT_EQ(one.progress, many.progress);
    EXPECT_EQ(one.maxLineLen, many.maxLineLen);
    EXPECT_EQ(one.reused, many.reused);
    EXPECT_TRUE(one.index == many.index);
}

TEST(ListStoreThreads, ManyThreadsLoadWhatOneThreadLoads) {
    const TAreaTemplates templates = ParseTemplates(kFrameTemplates);
    struct Split {
        int threads;
        std::size_t piece;
    };
    struct Case {
        BuildKind kind;
        bool finalLf;
        std::size_t bytes;
        std::vector<Split> splits;
    } cases[] = {
        // Above 4 MiB the machine's own thread count is used.
        {BuildKind::Os2, true, 4300000, {{0, 0}}},
        // Pieces that end inside lines, inside CR LF pairs and inside headers.
        {BuildKind::Dos, false, 400000, {{4, 4099}, {3, 65536}}},
        {BuildKind::Dos, true, 400000, {{4, 4099}}},
        {BuildKind::Os2, false, 400000, {{5, 1021}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == BuildKind::Dos ? "DOS" : "OS/2") +
                     (c.finalLf ? ", final LF" : "") + ", " + std::to_string(c.bytes) + " bytes");
        ScopedBuildProfile profile(c.kind);
        ScratchDir dir;
        const std::string list = dir.File("big.lst");
        WriteBytes(list, MixedList(c.bytes, c.finalLf));
        for (const Split& split : c.splits) {
            SCOPED_TRACE("threads " + std::to_string(split.threads) + ", pieces of " +
                         std::to_string(split.piece));
            std::remove(IndexNameFor(list).c_str());
            const Loaded one = Load(list, templates, 1, 0);
            ASSERT_FALSE(one.reused);
            ASSERT_GT(one.areasAndAddresses.size(), 20u);
            std::remove(IndexNameFor(list).c_str());
            ExpectSame(one, Load(list, templates, split.threads, split.piece));
            // Both wrote the same index; reading it back must agree too.
            const Loaded backOne = Load(list, templates, 1, 0);
            ASSERT_TRUE(backOne.reused);
            ExpectSame(backOne, Load(list, templates, split.threads, split.piece));
        }
    }
}

// Stores loaded side by side each parse under the switches they were
// given (Search all lists loads lists of different [LIST] sections on its
// threads at once): entries, short header addresses and the index's
// fingerprint.
TEST(ListStoreSwitches, EachStoreParsesUnderItsOwnSwitches) {
    ScopedBuildProfile profile(BuildKind::Dos);
    ScratchDir dir;
    const std::string list = "Station 2:5020/100\nAlso 5020/101\nA_VERY_LONG_NAME.ZIP 100 01-01-98 x\n";
    struct Case {
        const char* name;
        ParserSwitches switches;
        int addresses;
        uint8_t longNameType;
    };
    const Case cases[] = {
        {"SHORTADDRESS and LONGNAMES", {true, true, 0}, 2, ltFileEntry},
        {"neither", {false, false, 0}, 1, ltOther},
    };
    std::vector<std::string> paths;
    for (int i = 0; i < 2; ++i) {
        paths.push_back(dir.File("l" + std::to_string(i) + ".txt"));
        WriteBytes(paths.back(), list);
    }
    TListStore stores[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        stores[i].SetTemplates(nullptr);
        stores[i].SetSwitches(cases[i].switches);
        threads.emplace_back([&, i] { stores[i].Init(paths[static_cast<std::size_t>(i)], 0); });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(stores[i].IsLoaded());
        EXPECT_EQ(stores[i].Addresses.Count(), cases[i].addresses);
        EXPECT_EQ(stores[i].GetLineRec(2).Type(), cases[i].longNameType);
        EXPECT_EQ((stores[i].Header().Fingerprint.Switches & 1) != 0, cases[i].switches.longNames);
        stores[i].Done();
    }
    // The index of one list's settings is not taken for the other's.
    TListStore other;
    other.SetTemplates(nullptr);
    other.SetSwitches(cases[1].switches);
    ASSERT_TRUE(other.Init(paths[0], 0));
    EXPECT_FALSE(other.IndexReused());
    EXPECT_EQ(other.GetLineRec(2).Type(), ltOther);
}

// A preview holds the whole list's first lines, record for record, up to
// the last line feed within its bytes, and leaves every file as it was:
// no index written, the list not erased.
TEST(ListStorePreview, HoldsTheWholeListsFirstLinesAndKeepsNoFile) {
    const TAreaTemplates templates = ParseTemplates(kFrameTemplates);
    struct Case {
        BuildKind kind;
        std::size_t bytes;  // of the preview
    } cases[] = {
        {BuildKind::Dos, 20000},
        {BuildKind::Os2, 20000},
        {BuildKind::Os2, 1},
        {BuildKind::Dos, 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == BuildKind::Dos ? "DOS" : "OS/2") + ", preview of " +
                     std::to_string(c.bytes));
        ScopedBuildProfile profile(c.kind);
        ScratchDir dir;
        const std::string list = dir.File("big.lst");
        const std::string text = MixedList(200000, true);
        WriteBytes(list, text);
        TListStore whole;
        whole.SetTemplates(&templates);
        ASSERT_TRUE(whole.Init(list, 0));
        TListStore preview;
        preview.SetTemplates(&templates);
        preview.SetPreview(c.bytes);
        ASSERT_TRUE(preview.Init(list, stoCreateIndex | stoEraseList));
        // Lines that end within the preview's bytes, or the first alone.
        const std::size_t lastLf =
            text.rfind('\n', std::min(std::max<std::size_t>(c.bytes, 256), text.size()) - 1);
        const auto want = c.bytes >= text.size() ? whole.LineCount()
                          : lastLf == std::string::npos
                              ? 1
                              : static_cast<int32_t>(std::count(
                                    text.begin(), text.begin() + static_cast<long>(lastLf) + 1, '\n'));
        ASSERT_EQ(preview.LineCount(), want);
        ASSERT_GT(preview.LineCount(), 0);
        for (int32_t n = 0; n < preview.LineCount(); ++n) {
            ASSERT_EQ(preview.LineText(n), whole.LineText(n)) << n;
            ASSERT_EQ(preview.GetLineRec(n), whole.GetLineRec(n)) << n;
        }
        preview.Done();
        EXPECT_EQ(preview.IndexWriteResult(), TIndexWrite::NotKept);
        EXPECT_TRUE(std::filesystem::exists(list));
        EXPECT_FALSE(std::filesystem::exists(IndexNameFor(list)));
    }
}

}  // namespace
}  // namespace nivra
